/*
 * Checks FreeFormatReader on numbers separated by blanks and tabs. startGroup drops what is left
 * of the current line and starts on the next one, while reads within a group run on past line ends
 * and blank lines. A token that is not a plain decimal number throws DataReadError, which carries
 * the line, the item, the token and the label given to the read.
 */
#include "engine/free_format_reader.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace dravik::engine;

TEST(FreeFormatReader, GroupsStartOnNewLinesAndContinueOverShortOnes)
{
    std::istringstream in("1 2 3 left over\r\n4\t5\r\n\r\n  6  \r\n+7 .5 5. 1e3 -2.0\r\n");
    FreeFormatReader reader(in);
    reader.startGroup();
    EXPECT_EQ(reader.readInteger("a"), 1);
    EXPECT_EQ(reader.readInteger("b"), 2);
    reader.startGroup();  // "3 left over" is skipped
    EXPECT_FLOAT_EQ(reader.readReal("c"), 4.0f);
    EXPECT_FLOAT_EQ(reader.readReal("d"), 5.0f);
    EXPECT_FLOAT_EQ(reader.readReal("e"), 6.0f);  // past the blank line
    EXPECT_EQ(reader.lineNumber(), 4);
    reader.startGroup();
    EXPECT_EQ(reader.readInteger("f"), 7);
    EXPECT_FLOAT_EQ(reader.readReal("g"), 0.5f);
    EXPECT_FLOAT_EQ(reader.readReal("h"), 5.0f);
    EXPECT_FLOAT_EQ(reader.readReal("i"), 1000.0f);
    EXPECT_EQ(reader.readInteger("j"), -2);  // a whole number written as a real
    // The data ends after -2.0, so one more read throws.
    EXPECT_THROW(reader.readReal("k"), DataReadError);
}

TEST(FreeFormatReader, TokensThatAreNotNumbersAreRefused)
{
    for (const char* token : {"abc", "1,5", "inf", "nan", "1e400", "--1", "+", "0x10"}) {
        std::istringstream in(std::string("9 ") + token + "\n");
        FreeFormatReader reader(in);
        reader.startGroup();
        reader.readReal("first");
        try {
            reader.readReal("THE SECOND VALUE");
            ADD_FAILURE() << token << " was accepted";
        } catch (const DataReadError& error) {
            EXPECT_EQ(error.line(), 1);
            EXPECT_EQ(error.item(), 2);
            EXPECT_EQ(error.found(), token);
            EXPECT_EQ(error.expected(), "THE SECOND VALUE");
            EXPECT_FALSE(error.endOfFile());
        }
    }
}
