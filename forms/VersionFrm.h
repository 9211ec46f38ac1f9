#pragma once

#include <QDialog>

// The new-version dialog: created hidden at start-up, shown modally by the version check.
class TVersionForm : public QDialog {
    Q_OBJECT
public:
    explicit TVersionForm(QWidget* parent = nullptr);
};
