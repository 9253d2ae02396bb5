// A Qt application for the commands that paint (graphs, the calculation
// package): the one that runs already, or a new one on the offscreen
// platform when there is no display to connect to.
#pragma once

#include <array>
#include <memory>

#include <QGuiApplication>

namespace dravik::cli {

// The font configuration the session draws text through: the machine's, or,
// for graphs whose text the graphs' serif family holds, the command's own
// (cli/graph_fonts.h), which gives the same pixels for a fraction of the cost.
enum class PaintingFonts { Machine, GraphSerif };

class PaintingSession {
public:
    explicit PaintingSession(PaintingFonts fonts = PaintingFonts::Machine);
    ~PaintingSession();
    PaintingSession(const PaintingSession&) = delete;
    PaintingSession& operator=(const PaintingSession&) = delete;

private:
    int argc_ = 1;
    std::array<char, 7> name_{"dravik"};
    std::array<char*, 2> argv_{name_.data(), nullptr};
    std::unique_ptr<QGuiApplication> app_;
    QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace dravik::cli
