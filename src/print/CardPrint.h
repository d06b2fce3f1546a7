// The system's print dialog and printer (Qt Print Support, which hands the job to CUPS).
#pragma once

#include "print/CardPrinter.h"

#include <QObject>

class QDialog;

class QtCardPrinter : public CardPrinter {
  public:
    QtCardPrinter() = default;
    // Prints into a PDF file through the same printer code, without asking: for trying the
    // printing where no printer may be used.
    explicit QtCardPrinter(QString pdfFile) : pdfFile_(std::move(pdfFile)) {}
    PrintOutcome Print(QWidget* over, const PrintPages& pages, const PrintJob& job) override;

  private:
    QString pdfFile_;
};

// Keeps the card on A4 through the system's print dialog, unless the user chooses a paper in
// its printer properties. A dialog closed without showing them puts the queue's default paper
// into the printer (a Letter queue would get Letter pages); shown, they open on that paper
// too. The watch notes whether they were shown, and sets their paper to A4 when they first
// are, so that they show what will print.
class PrintPaperWatch : public QObject {
  public:
    // The properties are a dialog of their own inside the print dialog, made with it or when
    // another printer is chosen.
    explicit PrintPaperWatch(QDialog& dialog);
    bool PropertiesShown() const { return shown_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QDialog& dialog_;
    bool shown_ = false;
};
