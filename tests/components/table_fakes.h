// Stand-ins for the window layer of the table model: a canvas that measures
// text at a fixed width per character, in-grid controls and a parent that
// records what the columns do with them, and an editor window that records
// the calls the table makes.
#pragma once

#include "components/grid_table.h"

#include <string>
#include <vector>

namespace dravik::testing {

// Every character 7 pixels wide, 96 pixels per inch.
class FakeMeasure : public TTextMeasure {
public:
    static constexpr std::int32_t kCharWidth = 7;
    std::int32_t TextWidth(std::string_view text) const override
    {
        return static_cast<std::int32_t>(text.size()) * kCharWidth;
    }
    std::int32_t PixelsPerInch() const override { return 96; }
};

template <class Base>
class FakeControl : public Base {
public:
    void SetTag(std::int32_t tag) override { tag_ = tag; }
    std::int32_t Tag() const override { return tag_; }
    void Hide() override { visible = false; }
    void Show() override { visible = true; }
    void BringToFront() override { ++broughtToFront; }
    void SetBounds(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}

    bool visible = false;
    int broughtToFront = 0;

private:
    std::int32_t tag_ = 0;
};

class FakeCombo : public FakeControl<TComboControl> {
public:
    void SetItems(const std::vector<std::string>& newItems) override { items = newItems; }
    void SetDropDownCount(std::int32_t count) override { dropDownCount = count; }
    void SetItemIndex(std::int32_t index) override { itemIndex = index; }
    std::int32_t ItemIndex() const override { return itemIndex; }

    // The user picks an item.
    void Pick(std::int32_t index)
    {
        itemIndex = index;
        OnChange();
    }

    std::vector<std::string> items;
    std::int32_t dropDownCount = 0;
    std::int32_t itemIndex = -1;
};

class FakeButton : public FakeControl<TButtonControl> {
public:
    void SetCaption(const std::string& text) override { caption = text; }
    std::string Caption() const override { return caption; }
    std::string caption;
};

class FakeParent : public TControlParent {
public:
    std::unique_ptr<TComboControl> CreateComboBox() override
    {
        auto combo = std::make_unique<FakeCombo>();
        ++combosCreated;
        return combo;
    }
    std::unique_ptr<TButtonControl> CreateButton() override
    {
        auto button = std::make_unique<FakeButton>();
        ++buttonsCreated;
        return button;
    }
    int combosCreated = 0;
    int buttonsCreated = 0;
};

// Records what the table asks of its editor. Closing detaches it, as the real
// window does.
class FakeEditor : public TTableEditor {
public:
    FakeEditor(TGridTable& table, bool modal) : table_(&table), modal_(modal) {}

    void ShowModeless() override { ++showCount; }
    void ShowModal() override { ++showModalCount; }
    void Close() override
    {
        closed = true;
        if (table_ != nullptr)
            table_->DetachEditor();
    }
    bool IsModal() const override { return modal_; }
    std::int32_t FirstDataRowShown() const override { return firstRow; }
    std::int32_t DataRowsShown() const override { return rowsShown; }
    void SetTitle(const std::string& text) override { title = text; }
    void SelectGridCell(std::int32_t gridColumn, std::int32_t gridRow) override
    {
        selectedColumn = gridColumn;
        selectedRow = gridRow;
    }
    void HelpPictureChanged() override { ++pictureChanges; }
    void TableDestroyed() override
    {
        tableDestroyed = true;
        table_ = nullptr;
    }

    int showCount = 0;
    int showModalCount = 0;
    bool closed = false;
    bool tableDestroyed = false;
    std::int32_t firstRow = 0;
    std::int32_t rowsShown = 1;
    std::string title;
    std::int32_t selectedColumn = -1;
    std::int32_t selectedRow = -1;
    int pictureChanges = 0;

private:
    TGridTable* table_;
    bool modal_;
};

// Installs an editor factory for the lifetime of the object; the editors it
// made are kept (and owned) here so that a test can inspect them.
class FakeEditorFactory {
public:
    FakeEditorFactory()
    {
        TGridTable::SetEditorFactory([this](TGridTable& table, bool modal) {
            editors.push_back(std::make_unique<FakeEditor>(table, modal));
            tables.push_back(&table);
            return editors.back().get();
        });
    }
    ~FakeEditorFactory() { TGridTable::SetEditorFactory(nullptr); }
    FakeEditorFactory(const FakeEditorFactory&) = delete;
    FakeEditorFactory& operator=(const FakeEditorFactory&) = delete;

    std::vector<std::unique_ptr<FakeEditor>> editors;
    std::vector<TGridTable*> tables;
};

}  // namespace dravik::testing
