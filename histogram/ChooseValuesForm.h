#pragma once
#include "HistogramData.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;

namespace Histogram {

// The choice of what a histogram shows: the values of each stratification variable, the
// category values and the times, each a list of ticked entries (all ticked at first).
class ChooseValuesForm : public QDialog {
    Q_OBJECT
public:
    ChooseValuesForm(const HistogramData& data, QWidget* parent = nullptr);

    // One list per stratification variable in header order, then the category list, then the
    // time list.
    QListWidget* StratumList(int k) const { return strataLists.value(k); }
    QListWidget* CategoryList() const { return categoryList; }
    QListWidget* TimeList() const { return timeList; }
    // Ticks or unticks the entry showing `text`; false when the list has none.
    static bool SetTicked(QListWidget* list, const QString& text, bool ticked);

    // Writes the ticked entries into the data's selections.
    void ApplyChoice(HistogramData& data) const;

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    QList<QListWidget*> strataLists;
    QListWidget* categoryList = nullptr;
    QListWidget* timeList = nullptr;
    QList<float> times;
};

} // namespace Histogram
