/*
 * Shows Qt's file dialog for opening or saving, set up from TFileDialogOptions, and turns its
 * outcome into a TFileDialogAnswer. Both entry points run the same static Run, which differs only
 * in the accept mode.
 */
#include "platform/FileDialogs.h"
#include "platform/QtBridge.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

class TQtFileDialogs : public TFileDialogService {
public:
    TFileDialogAnswer OpenFile(const TFileDialogOptions& options) override {
        return Run(options, QFileDialog::AcceptOpen);
    }
    TFileDialogAnswer SaveFile(const TFileDialogOptions& options) override {
        return Run(options, QFileDialog::AcceptSave);
    }

private:
    static TFileDialogAnswer Run(const TFileDialogOptions& options, QFileDialog::AcceptMode mode) {
        // Parented to the active window, or to none when no window of the program is active; exec
        // below runs the dialog modally.
        QFileDialog dialog(QApplication::activeWindow(), ToQString(options.Title),
                           ToQString(options.InitialDir));
        dialog.setAcceptMode(mode);
        // Open accepts only a file that exists; Save accepts any name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
        if (!options.DefaultExt.empty()) dialog.setDefaultSuffix(ToQString(options.DefaultExt));
        // QtNameFilters turns the options' filter string into one Qt name filter per entry;
        // filters is kept to map the chosen filter back later.
        const std::vector<AnsiString> filters = QtNameFilters(options.Filter);
        QStringList qtFilters;
        for (const AnsiString& f : filters)
            qtFilters << ToQString(f);
        if (!qtFilters.isEmpty()) {
            dialog.setNameFilters(qtFilters);
            const int index = options.FilterIndex;
            // FilterIndex counts from 1: an index of 2 with three filters selects qtFilters[1],
            // while 0 or an index out of range keeps Qt's default, the first filter.
            if (index >= 1 && index <= qtFilters.size())
                dialog.selectNameFilter(qtFilters[index - 1]);
        }
        if (!options.FileName.empty()) dialog.selectFile(ToQString(options.FileName));

        TFileDialogAnswer answer;
        // Set before exec, so that a cancelled dialog still reports the caller's filter index,
        // with Accepted left false.
        answer.FilterIndex = options.FilterIndex;
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return answer;
        answer.Accepted = true;
        answer.FileName = FromQString(dialog.selectedFiles().first());
        // The name of the filter chosen in the dialog is mapped back to its place in filters, with
        // the caller's index passed along as well.
        answer.FilterIndex =
            NameFilterIndex(filters, FromQString(dialog.selectedNameFilter()), options.FilterIndex);
        return answer;
    }
};

} // namespace

std::unique_ptr<TFileDialogService> CreateQtFileDialogService() {
    return std::make_unique<TQtFileDialogs>();
}
