/*
 * These tests check how TDynamicLibrary reports failures. Opening a path that does not exist
 * throws EFileNotFoundError. Calling GetProc before any successful Open throws an error that can
 * be caught as EDLLError. A file that exists but is not a shared library does not throw: the
 * library stays closed, keeps its path and records a LastError message.
 */
#include "shell/dynamic_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(DynamicLibrary, MissingLibraryCannotBeLocated)
{
    TDynamicLibrary library;
    library.SetPath((fs::path(DRAVIK_TEST_TMP_DIR) / "no-such-folder" / "nothing.so").string());
    try {
        library.Open();
        ADD_FAILURE() << "a missing library was opened";
    } catch (const EFileNotFoundError& error) {
        EXPECT_STREQ(error.what(), "Library could not be located");
    }
    EXPECT_FALSE(library.IsOpen());
}

TEST(DynamicLibrary, ProceduresOfAClosedLibraryAreRefused)
{
    TDynamicLibrary library;
    try {
        library.GetProc("_IDRAVIK");
        ADD_FAILURE() << "GetProc on a closed library returned";
    } catch (const EDLLNotOpenError& error) {
        EXPECT_STREQ(error.what(), "Library is not open");
    }
    // Every binding failure can be caught as the common class.
    EXPECT_THROW(library.GetProc("x"), EDLLError);
    EXPECT_STREQ(EInitError().what(), "Library failed to properly initialize");
}

TEST(DynamicLibrary, AFileThatIsNotALibraryStaysClosedWithoutRaising)
{
    const fs::path dir = fs::path(DRAVIK_TEST_TMP_DIR) / "shell" / "DynamicLibrary.NotALibrary";
    fs::create_directories(dir);
    const fs::path fake = dir / "fake.so";
    std::ofstream(fake) << "not a shared library\n";

    TDynamicLibrary library;
    library.SetPath(fake.string());
    // Unlike a missing file, a load failure is reported only through IsOpen and LastError.
    EXPECT_NO_THROW(library.Open());
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.LastError().empty());
    EXPECT_EQ(library.Path(), fake.string());
}
