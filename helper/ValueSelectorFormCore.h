#pragma once
#include "HelperExport.h"
#include "LanguageString.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Helper {

// The widgets and buttons of ValueSelectorForm, which keeps the typed entries (moc takes no
// templates).
class HELPER_EXPORT ValueSelectorFormCore : public QWidget {
    Q_OBJECT
public:
    // At most this many entries can be selected; 0 (the start) allows none.
    int MaxSelection() const { return maxSelection; }
    void setMaxSelection(int value);

    QString DisplayName() const;
    void setDisplayName(const QString& value);

    static const LanguageString& AvailableText();
    static const LanguageString& SelectedText();
    static const LanguageString& MaximumText();
    static const LanguageString& RemoveText();
    static const LanguageString& AddText();

    // ">": the highlighted available entry goes to the end of the selected list, within the maximum.
    void AddValueButton_Click();
    // "Remove": the highlighted selected entry goes to the end of the available list.
    void RemoveValueButton_Click();

    QGroupBox* SelectorGroup = nullptr;
    QLabel* availableLabel = nullptr;
    QLabel* MaximumLabel = nullptr;
    QLabel* selectedLabel = nullptr;
    QListWidget* AvailableValuesList = nullptr;
    QPushButton* AddValueButton = nullptr;
    QPushButton* RemoveValueButton = nullptr;
    QListWidget* SelectedValuesList = nullptr;

protected:
    explicit ValueSelectorFormCore(QWidget* parent);

    // Entry texts and values, in list order.
    using Entries = QList<QPair<QString, int>>;
    void bindLists(const Entries& available, const Entries& selected);

    virtual int availableCount() const = 0;
    virtual int selectedCount() const = 0;
    virtual void moveToSelected(int availableIndex) = 0;
    virtual void moveToAvailable(int selectedIndex) = 0;

private:
    int maxSelection = 0;
};

} // namespace Helper
