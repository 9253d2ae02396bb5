/*
 * Turns a CalcPackage into a PDF: PackageLayout measures each block into flow items, each a height
 * with keep-with-next, page-break and header links plus a closure that paints it, and
 * FlowOntoPages places them on pages whose body lies below the title block. Painting then draws,
 * page by page, the title block and each placed item at its body position. The layout must run
 * before painting, since the page count printed in every title block and the pages themselves come
 * from layOut. Graph items change the shared result graphs of the source while they paint.
 * WriteCalcPackagePdf builds the whole document in memory and only then replaces the target file;
 * ExportCalcPackage first loads the source.
 */
#include "shell/calc_package_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "components/plot_export_painter.h"
#include "components/plot_painter.h"
#include "components/replace_file.h"
#include "shell/page_flow.h"
#include "shell/side_view_painter.h"

namespace dravik {

namespace {

// Lengths of the layout in points (1/72 in), turned into device pixels once
// the resolution is known.
constexpr int kResolutionPpi = 600;
// px() converts points to device pixels with this; at 600 ppi a 42.5 pt margin becomes 42.5 * 600
// / 72 ≈ 354 px.
constexpr double kPointsPerInch = 72.0;
constexpr double kMarginPt = 42.5;          // 15 mm
constexpr double kTitleGapPt = 10;          // between the title block and the body
constexpr double kTitlePaddingPt = 4;
constexpr double kBlockGapPt = 5;           // below a paragraph or a table
constexpr double kSectionGapPt = 8;         // above a section heading
constexpr double kCellPaddingPt = 2;
constexpr double kGraphCaptionGapPt = 3;
constexpr double kThinRulePt = 0.4;
constexpr double kRulePt = 0.8;
constexpr double kBulletIndentPt = 10;

// Font sizes in points.
constexpr double kTitleFontPt = 10;
constexpr double kTitleSmallFontPt = 8;
constexpr double kSectionFontPt = 13;
constexpr double kSubsectionFontPt = 10.5;
constexpr double kBodyFontPt = 9;
constexpr double kTableFontPt = 8;
constexpr double kElevationFontPt = 9;
// The elevation label font shrinks from 9 pt in 0.5 pt steps and stops at 5 pt, so it takes at
// most eight steps.
constexpr double kSmallestElevationFontPt = 5;
constexpr double kElevationFontStepPt = 0.5;

// The graphs are drawn as a graph window saves an image this many pixels per
// inch wide, so that their texts and lines keep the proportions of a saved
// graph on a page of the package.
constexpr double kGraphImagePpi = 84.0;
constexpr double kReferenceImagePpi = 72.0;
// A table of at least this many rows keeps its last two rows together.
constexpr std::size_t kRowsBeforeWidowControl = 4;
// Two graphs share a page.
constexpr int kGraphsPerPage = 2;

const char* const kTextFontFamily = "Arial";  // a metric-compatible sans serif where it is not installed

// The size is passed explicitly, so the conversion needs no terminating null and keeps every byte
// of the string.
QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One item of the flow with what paints it at the top of its place.
struct LaidItem {
    // The height and the keep, break and header links that FlowOntoPages uses to place the item.
    FlowItem flow;
    // Called with the y, in device pixels on the page, where the item's top was placed; each
    // closure holds copies of what it paints because it runs after add() has returned.
    std::function<void(QPainter&, double top)> paint;
};

// Lives for one write only and holds references to the writer, the source and the package, so all
// three must outlive it.
class PackageLayout {
public:
    // Every length comes from the writer's resolution and page size, so the writer's resolution
    // and page layout must be set before this runs; titleHeight_ must be known before bodyTop_.
    PackageLayout(QPdfWriter& writer, CalcPackageSource& source, const CalcPackage& package)
        : writer_(writer), source_(source), package_(package)
    {
        ppi_ = writer.resolution();
        pageWidth_ = writer.width();
        pageHeight_ = writer.height();
        margin_ = px(kMarginPt);
        contentWidth_ = pageWidth_ - 2 * margin_;
        titleHeight_ = titleBlockHeight();
        bodyTop_ = margin_ + titleHeight_ + px(kTitleGapPt);
        // On a Letter page at 600 ppi (5100 x 6600 px) with a 354 px margin, the body runs from
        // just below the title block down to 6600 - 354 px.
        bodyHeight_ = pageHeight_ - margin_ - bodyTop_;
    }

    // Measures every block and flows the items onto pages.
    void layOut()
    {
        for (const PackageBlock& block : package_.blocks)
            std::visit([this](const auto& b) { add(b); }, block);
        std::vector<FlowItem> flow;
        for (const LaidItem& item : items_)
            flow.push_back(item.flow);
        // The body height is the capacity of each page; the tops the flow gives are relative to
        // bodyTop_.
        pages_ = FlowOntoPages(flow, bodyHeight_);
    }

    // Zero until layOut has run.
    int pageCount() const { return static_cast<int>(pages_.size()); }

    // Paints every page; false when the writer could not start a page.
    bool paint(QPainter& painter)
    {
        for (std::size_t p = 0; p < pages_.size(); ++p) {
            // The writer's first page already exists once painting has begun; each further page
            // must be started explicitly.
            if (p > 0 && !writer_.newPage())
                return false;
            paintTitleBlock(painter, static_cast<int>(p) + 1);
            for (const PlacedItem& placed : pages_[p].items)
                items_[static_cast<std::size_t>(placed.item)].paint(painter, bodyTop_ + placed.top);
        }
        return true;
    }

private:
    double px(double points) const { return points * ppi_ / kPointsPerInch; }

    QFont font(double points, bool bold) const
    {
        QFont f{QString::fromLatin1(kTextFontFamily)};
        f.setStyleHint(QFont::SansSerif);
        // The size is set in pixels of the writer's resolution, rounded and at least 1; at 600 ppi
        // a 9 pt font is 75 px.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(px(points)))));
        f.setBold(bold);
        return f;
    }

    // Measured against the writer itself, so the heights match the pixels the painter will draw
    // in.
    QFontMetricsF metrics(const QFont& f) const { return QFontMetricsF(f, &writer_); }

    double wrappedHeight(const QFont& f, const QString& text, double width) const
    {
        // An empty text still takes one line, so an empty paragraph keeps its space.
        if (text.isEmpty())
            return metrics(f).height();
        // The rectangle is made so tall that only the width limits the wrapping.
        return metrics(f).boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
    }

    // ---- title block ----------------------------------------------------------------

    double titleBlockHeight() const
    {
        const double pad = px(kTitlePaddingPt);
        // One pad above the bold line, the two small lines, then two pads: one split around the
        // rule between the small lines and one below the last line, matching paintTitleBlock.
        return pad + metrics(font(kTitleFontPt, true)).height() + 2 * metrics(font(kTitleSmallFontPt, false)).height() +
               2 * pad;
    }

    void paintTitleBlock(QPainter& painter, int page) const
    {
        const PackageTitle& t = package_.title;
        const double pad = px(kTitlePaddingPt);
        const QRectF frame(margin_, margin_, contentWidth_, titleHeight_);
        painter.save();
        painter.setPen(QPen(Qt::black, px(kRulePt)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);

        const QFont big = font(kTitleFontPt, true);
        const QFont small = font(kTitleSmallFontPt, false);
        const double bigHeight = metrics(big).height();
        const double smallHeight = metrics(small).height();
        const double inner = contentWidth_ - 2 * pad;
        // The right column takes 32% of the inner width for the program name and the page number;
        // the left column gets the rest, less one pad between them.
        const double rightWidth = inner * 0.32;
        const double leftWidth = inner - rightWidth - pad;
        double y = margin_ + pad;

        painter.setFont(big);
        painter.drawText(QRectF(margin_ + pad, y, leftWidth, bigHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics(big).elidedText(qs(t.projectTitle), Qt::ElideRight, leftWidth));
        painter.setFont(small);
        painter.drawText(QRectF(margin_ + pad + leftWidth + pad, y, rightWidth, bigHeight),
                         Qt::AlignRight | Qt::AlignVCenter, qs(t.program));
        y += bigHeight;
        const QString file = QStringLiteral("Data file: ") + qs(t.dataFileName);
        // An empty date prints "(no date)"; the time and its comma are added only when a time is
        // present.
        const QString analysis = QStringLiteral("Analysis of ") + qs(t.analysisDate.empty() ? "(no date)" : t.analysisDate) +
                                 (t.analysisTime.empty() ? QString() : QStringLiteral(", ") + qs(t.analysisTime));
        painter.drawText(QRectF(margin_ + pad, y, leftWidth, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics(small).elidedText(file + QStringLiteral("     ") + analysis, Qt::ElideMiddle, leftWidth));
        painter.drawText(QRectF(margin_ + pad + leftWidth + pad, y, rightWidth, smallHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(page).arg(pageCount()));
        y += smallHeight + pad / 2;
        painter.setPen(QPen(Qt::black, px(kThinRulePt)));
        painter.drawLine(QPointF(margin_, y), QPointF(margin_ + contentWidth_, y));
        y += pad / 2;
        painter.drawText(QRectF(margin_ + pad, y, inner, smallHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics(small).elidedText(qs(t.unitSystem + "   |   " + t.designMethod), Qt::ElideRight, inner));
        painter.restore();
    }

    // ---- blocks ---------------------------------------------------------------------

    // The height a section heading takes (it is never wrapped), with a pixel
    // to spare against rounding.
    double sectionHeadingHeight() const
    {
        // Used to reserve room for the heading that comes with a graph or the elevation, so that
        // the item and the heading fit on one page.
        return px(kSectionGapPt) + metrics(font(kSectionFontPt, true)).height() + px(kBlockGapPt) + 1;
    }

    void add(const PackageText& text)
    {
        // These defaults are the Body style; the switch changes only what differs.
        double points = kBodyFontPt;
        bool bold = false;
        double gapAbove = 0;
        double gapBelow = px(kBlockGapPt);
        double indent = 0;
        switch (text.style) {
        case PackageTextStyle::Section:
            points = kSectionFontPt;
            bold = true;
            gapAbove = px(kSectionGapPt);
            break;
        case PackageTextStyle::Subsection:
            points = kSubsectionFontPt;
            bold = true;
            gapAbove = px(kBlockGapPt);
            gapBelow = px(kBlockGapPt) / 2;
            break;
        case PackageTextStyle::Bullet:
            indent = px(kBulletIndentPt);
            gapBelow = px(kBlockGapPt) / 2;
            break;
        case PackageTextStyle::Body:
            break;
        }
        const QFont f = font(points, bold);
        const QString content = qs(text.text);
        const double width = contentWidth_ - indent;
        const double textHeight = wrappedHeight(f, content, width);
        const bool heading = text.style == PackageTextStyle::Section || text.style == PackageTextStyle::Subsection;
        LaidItem item;
        item.flow.height = gapAbove + textHeight + gapBelow;
        // Headings keep with the next item, so a heading never ends a page alone.
        item.flow.keepWithNext = heading;
        const bool bullet = text.style == PackageTextStyle::Bullet;
        item.paint = [this, f, content, width, indent, gapAbove, textHeight, bullet](QPainter& painter, double top) {
            painter.save();
            painter.setFont(f);
            painter.setPen(Qt::black);
            const double y = top + gapAbove;
            if (bullet)
                painter.drawText(QRectF(margin_, y, indent, textHeight), Qt::AlignLeft | Qt::AlignTop,
                                 QStringLiteral("\u2022"));
            painter.drawText(QRectF(margin_ + indent, y, width, textHeight), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                             content);
            painter.restore();
        };
        push(std::move(item));
    }

    void add(const PackageTable& table)
    {
        // A table without columns adds nothing, its rows included.
        if (table.columns.empty())
            return;
        double totalWidth = 0;
        for (const PackageColumn& c : table.columns)
            totalWidth += c.width;
        std::vector<double> lefts;
        std::vector<double> widths;
        double x = margin_;
        for (const PackageColumn& c : table.columns) {
            // Widths are shares of the content width: widths 1, 2, 1 over 4252 px give 1063, 2126
            // and 1063 px.
            const double w = contentWidth_ * c.width / totalWidth;
            lefts.push_back(x);
            widths.push_back(w);
            x += w;
        }
        const double pad = px(kCellPaddingPt);
        const QFont headerFont = font(kTableFontPt, true);
        const QFont cellFont = font(kTableFontPt, false);

        // The header: each column's name and, on a line below, its unit.
        bool anyHeader = false;
        std::vector<QString> headers;
        for (const PackageColumn& c : table.columns) {
            QString h = qs(c.header);
            if (!c.unit.empty())
                h += QStringLiteral("\n(") + qs(c.unit) + QStringLiteral(")");
            anyHeader = anyHeader || !h.isEmpty();
            headers.push_back(h);
        }
        // A row is as tall as its tallest wrapped cell, at least one line, plus padding above and
        // below; cells beyond the last column are ignored.
        const auto cellsHeight = [&](const std::vector<QString>& cells, const QFont& f) {
            double h = metrics(f).height();
            for (std::size_t k = 0; k < cells.size() && k < widths.size(); ++k)
                h = std::max(h, wrappedHeight(f, cells[k], widths[k] - 2 * pad));
            return h + 2 * pad;
        };
        const auto alignOf = [&](std::size_t k) {
            return (table.columns[k].align == CellAlign::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop |
                   Qt::TextWordWrap;
        };
        const auto paintCells = [this, lefts, widths, pad, alignOf](QPainter& painter, double top, double height,
                                                                    const std::vector<QString>& cells,
                                                                    const QFont& f) {
            painter.setFont(f);
            for (std::size_t k = 0; k < cells.size() && k < widths.size(); ++k)
                painter.drawText(QRectF(lefts[k] + pad, top + pad, widths[k] - 2 * pad, height - 2 * pad),
                                 static_cast<int>(alignOf(k)), cells[k]);
        };

        int headerIndex = -1;
        // When every header and unit is empty, the table gets no header item at all and
        // headerIndex stays -1.
        if (anyHeader) {
            const double h = cellsHeight(headers, headerFont);
            LaidItem item;
            item.flow.height = h;
            // The header keeps with the first row, so it never ends a page alone.
            item.flow.keepWithNext = !table.rows.empty();
            item.paint = [this, h, headers, headerFont, paintCells](QPainter& painter, double top) {
                painter.save();
                painter.setPen(Qt::black);
                paintCells(painter, top, h, headers, headerFont);
                painter.setPen(QPen(Qt::black, px(kRulePt)));
                painter.drawLine(QPointF(margin_, top), QPointF(margin_ + contentWidth_, top));
                painter.drawLine(QPointF(margin_, top + h), QPointF(margin_ + contentWidth_, top + h));
                painter.restore();
            };
            // The index the header item will have once pushed; each row carries it in
            // repeatHeader.
            headerIndex = static_cast<int>(items_.size());
            push(std::move(item));
        }
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            std::vector<QString> cells;
            for (const std::string& c : table.rows[r])
                cells.push_back(qs(c));
            const bool last = r + 1 == table.rows.size();
            // The first row gets no group rule, since the heavy rule below the header already
            // stands there.
            const bool rule = r < table.groupStarts.size() && table.groupStarts[r] && r > 0;
            // The last row is taller by the block gap, so the space below the table belongs to it;
            // its closing rule is drawn above that gap.
            const double h = cellsHeight(cells, cellFont) + (last ? px(kBlockGapPt) : 0);
            LaidItem item;
            item.flow.height = h;
            item.flow.repeatHeader = headerIndex;
            // The last row of a longer table does not stand alone on a page.
            item.flow.keepWithNext = table.rows.size() >= kRowsBeforeWidowControl && r + 2 == table.rows.size();
            item.paint = [this, h, cells, cellFont, paintCells, rule, last](QPainter& painter, double top) {
                painter.save();
                painter.setPen(Qt::black);
                paintCells(painter, top, h, cells, cellFont);
                if (rule) {
                    painter.setPen(QPen(Qt::black, px(kThinRulePt)));
                    painter.drawLine(QPointF(margin_, top), QPointF(margin_ + contentWidth_, top));
                }
                if (last) {
                    painter.setPen(QPen(Qt::black, px(kThinRulePt)));
                    const double bottom = top + h - px(kBlockGapPt);
                    painter.drawLine(QPointF(margin_, bottom), QPointF(margin_ + contentWidth_, bottom));
                }
                painter.restore();
            };
            push(std::move(item));
        }
    }

    void add(const PackageGraph& graph)
    {
        const QFont f = font(kBodyFontPt, true);
        const double captionHeight = metrics(f).height() + px(kGraphCaptionGapPt);
        // Two graphs and their captions share the body of a page below a
        // section heading.
        const double height = (bodyHeight_ - sectionHeadingHeight()) / kGraphsPerPage;
        // The graph gets what is left of its half page after the caption line and a block gap
        // below it.
        const double graphHeight = height - captionHeight - px(kBlockGapPt);
        LaidItem item;
        item.flow.height = height;
        item.paint = [this, graph, f, captionHeight, graphHeight](QPainter& painter, double top) {
            TGraphPlot& plot = source_.graphs->Graph(graph.graph);
            // The combined graphs are refilled for this item's diameter at paint time, since all
            // graph items share one set of graphs in the source.
            source_.graphs->FillCombinedGraphs(graph.diameter);
            // Layer bands are shown only on depth graphs that have layers.
            plot.ShowLayers = IsDepthGraph(graph.graph) && plot.LayerCount() > 0;
            painter.save();
            painter.setFont(f);
            painter.setPen(Qt::black);
            const std::string caption = graph.caption.empty() ? plot.Caption : graph.caption;
            painter.drawText(QRectF(margin_, top, contentWidth_, captionHeight), Qt::AlignLeft | Qt::AlignTop,
                             qs(caption));
            // The caption above names the diameter; the title the graphs
            // carry for it in their windows would only repeat it.
            const std::string title = plot.Title;
            if (title == source_.graphs->AutomaticTitle(graph.graph))
                plot.Title.clear();
            const QSize size(static_cast<int>(contentWidth_), static_cast<int>(graphHeight));
            // Scales the drawing by the ratio of the page's resolution to 84 ppi, about 7.14 at
            // 600 ppi, so texts and lines have the size they would have in an 84-ppi image.
            const PlotPaintState state = GraphFilePaintState(plot, size, ppi_ / kGraphImagePpi, PlotOutputMode::Print);
            // Moves the origin to the graph's top left; the restore below undoes it.
            painter.translate(margin_, top + captionHeight);
            PaintGraphPlot(painter, plot, state);
            plot.Title = title;
            painter.restore();
        };
        push(std::move(item));
    }

    // The font of the elevation's layer labels: each label stands one text
    // line below its layer's top line, so two lines of text must fit in the
    // thinnest layer as drawn; smaller than the body text only when they do not.
    QFont elevationLabelFont(int widthPx, int heightPx) const
    {
        const ElevationPageLayout page(source_.elevation, widthPx, heightPx);
        const long double offset = source_.elevation.stickUp;
        // Starting from the full height means an elevation without layers keeps the body font.
        int thinnest = heightPx;
        for (const ElevationLayer& layer : source_.elevation.layers)
            thinnest = std::min(thinnest, page.pixelY(layer.bottomDepth + offset) - page.pixelY(layer.topDepth + offset));
        double points = kElevationFontPt;
        // Steps down until two lines fit in the thinnest layer; at 5 pt it stops even if they
        // still do not fit.
        while (points > kSmallestElevationFontPt && 2 * metrics(font(points, false)).height() > thinnest)
            points -= kElevationFontStepPt;
        return font(points, false);
    }

    void add(const PackageElevation& elevation)
    {
        const QFont captionFont = font(kBodyFontPt, false);
        const double captionHeight = wrappedHeight(captionFont, qs(elevation.caption), contentWidth_);
        // The rest of the page below the section heading that comes with it.
        const double height = bodyHeight_ - sectionHeadingHeight();
        LaidItem item;
        item.flow.height = height;
        item.paint = [this, elevation, captionFont, captionHeight, height](QPainter& painter, double top) {
            painter.save();
            painter.setFont(captionFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(margin_, top, contentWidth_, captionHeight), Qt::TextWordWrap | Qt::AlignLeft,
                             qs(elevation.caption));
            const int w = static_cast<int>(contentWidth_);
            // The drawing gets the item's height less the wrapped caption above it.
            const int h = static_cast<int>(height - captionHeight);
            painter.translate(margin_, top + captionHeight);
            // The label font is chosen here, for the drawing's actual size in pixels.
            PaintElevationPage(painter, source_.elevation, w, h, ppi_, elevationLabelFont(w, h));
            painter.restore();
        };
        push(std::move(item));
    }

    // A page break adds no item; it only flags the next item pushed.
    void add(const PackagePageBreak&) { breakNext_ = true; }

    // A page break applies to the item after it.
    void push(LaidItem item)
    {
        // A break already set on the item is kept; several breaks in a row collapse into one.
        item.flow.pageBreakBefore = item.flow.pageBreakBefore || breakNext_;
        breakNext_ = false;
        items_.push_back(std::move(item));
    }

    QPdfWriter& writer_;
    CalcPackageSource& source_;
    const CalcPackage& package_;
    int ppi_ = kResolutionPpi;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double margin_ = 0;
    double contentWidth_ = 0;
    double titleHeight_ = 0;
    double bodyTop_ = 0;
    double bodyHeight_ = 0;
    bool breakNext_ = false;
    std::vector<LaidItem> items_;
    std::vector<FlowPage> pages_;
};

QPageSize pageSizeOf(PageFormat page)
{
    // Any format other than Letter gets A4.
    return QPageSize(page == PageFormat::Letter ? QPageSize::Letter : QPageSize::A4);
}

}  // namespace

PageFormat DefaultPageFormat()
{
    // Letter for the US imperial measurement system, A4 otherwise.
    return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? PageFormat::Letter : PageFormat::A4;
}

std::optional<PageFormat> PageFormatNamed(std::string_view name)
{
    // The match ignores case, so "A4", "a4" and "LETTER" are all recognised; any other name gives
    // nullopt.
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "a4")
        return PageFormat::A4;
    if (lower == "letter")
        return PageFormat::Letter;
    return std::nullopt;
}

PackageOutcome WriteCalcPackagePdf(const CalcPackage& package, CalcPackageSource& source, PageFormat page,
                                   const std::string& path)
{
    const std::string cannotWrite = "Cannot write the calculation package " + path;
    // The document is made whole in memory and then replaces the file.
    QByteArray bytes;
    // Writing goes into the byte array, so a failure part way leaves the target file as it was.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The writer's scope ends before the bytes are read below.
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolutionPpi);
        // Zero page margins: the layout places its own 15 mm margin.
        writer.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(qs(package.title.projectTitle));
        writer.setCreator(qs(package.title.program));
        // Built only after the resolution and page layout are set, since its constructor reads
        // them.
        PackageLayout layout(writer, source, package);
        layout.layOut();
        QPainter painter;
        if (!painter.begin(&writer))
            return {PackageFailure::CannotWrite, cannotWrite + ".", 0};
        const bool painted = layout.paint(painter);
        // end() is called even when painting failed, so the painter is always closed before
        // returning.
        if (!painter.end() || !painted)
            return {PackageFailure::CannotWrite, cannotWrite + ".", 0};
        pages = layout.pageCount();
    }
    const std::string_view content(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // A failure carries an error number whose text is added to the message; the file is replaced
    // only with a complete document.
    if (const auto failed = ReplaceFileContent(path, content, TLinkAtTarget::ReplaceLinkedFile))
        return {PackageFailure::CannotWrite, cannotWrite + ": " + std::strerror(failed->ErrorNumber) + ".", 0};
    return {PackageFailure::None, {}, pages};
}

PackageOutcome ExportCalcPackage(const TProgramData& project, const CalcPackageOptions& options, PageFormat page,
                                     const std::string& path)
{
    CalcPackageSource source;
    // A failure to load is returned unchanged, with its own kind and message.
    if (PackageOutcome loaded = LoadCalcPackageSource(project, source); loaded.failure != PackageFailure::None)
        return loaded;
    // Builds the content from the loaded results and writes it with the same source, whose graphs
    // and elevation the painting uses.
    return WriteCalcPackagePdf(BuildCalcPackage(project, source.results, options), source, page, path);
}

}  // namespace dravik
