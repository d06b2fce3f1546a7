/*
 * Holds the template for the whole run and writes the board's page from it. The constructor fills
 * the template with the default lines, already marked and with their code page found, so a page
 * can be converted even before Start runs. Start and ReloadTemplate replace it through
 * ReadTemplate. The settings are never copied here: settings_ refers to the owner's copy, so
 * ApplySettings passes new values to commit_, and every later read sees them only once the owner
 * has updated that copy.
 */
#include "htmlout/HtmlOutput.h"

#include "base/Clock.h"
#include "base/Folders.h"
#include "htmlout/HtmlPage.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

HtmlOutput::HtmlOutput(const HtmlSettings& settings,
                       std::function<void(const HtmlSettings&)> commit, const Clock& clock,
                       const Folders& folders)
    : settings_(settings), commit_(std::move(commit)), clock_(clock),
      templatePath_(QDir(folders.product).filePath(u"変換元.html"_s)) {
    template_.lines = DefaultTemplateLines();
    MarkKeywords(template_);
    template_.outputCodePage = DetectOutputCodePage(template_.lines);
}

void HtmlOutput::Start() {
    ReadTemplate(templatePath_, template_);
    WriteTemplateIfMissing();
}

void HtmlOutput::ApplySettings(const HtmlSettings& settings) {
    if (commit_)
        commit_(settings);
    // This runs after commit_ because WriteTemplateIfMissing reads settings_.output from the
    // owner's copy. Turning output on at OK is then enough to write a missing template file.
    WriteTemplateIfMissing();
}

TemplateReadResult HtmlOutput::ReloadTemplate() {
    return ReadTemplate(templatePath_, template_);
}

SaveResult HtmlOutput::WriteTemplateIfMissing() const {
    if (!settings_.output || QFileInfo::exists(templatePath_))
        return {};
    // The folder is created first, so a product folder that is not there yet does not fail the
    // save.
    const QString folder = QFileInfo(templatePath_).absolutePath();
    // When the folder cannot be made, the result carries the folder's path, not the file's.
    if (!QDir().mkpath(folder))
        return {false, folder};
    // These are the lines in memory. After a start with no file, they are the default lines
    // ReadTemplate put there.
    return SaveTextFile(templatePath_, template_.lines);
}

QString HtmlWriteErrorText(const QString& path, const SaveResult& saved) {
    // The whole path: the same page name may be meant in another folder. A missing folder is
    // the usual cause once a drive or share has gone, and the system's text does not say
    // which part of the path is missing.
    const QString folder = QFileInfo(path).absolutePath();
    // For a page at C:/web/a.html whose folder is gone, this gives "HTML出力エラー。C:\web\a.html: " and
    // the system's text, followed by "（出力先のフォルダ C:\web が有りません。）".
    return u"HTML出力エラー。"_s + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
           u": "_s + SystemErrorText(saved) +
           (QFileInfo(folder).isDir() ? QString()
                                      : u"（出力先のフォルダ %1 が有りません。）"_s.arg(
                                            QDir::toNativeSeparators(folder)));
}

HtmlWriteResult HtmlOutput::ConvertTemplate(const QString& path, const BoardSnapshot& board,
                                            bool convertEncoding) const {
    // The clock is read once, so the page's update time and the status text show the same second.
    const QDateTime now = clock_.Now();
    const QByteArray bytes = EncodeHtmlPage(ConvertTemplateLines(template_, board, now),
                                            template_.outputCodePage, convertEncoding);
    HtmlWriteResult r;
    // On failure ok stays false and the status panel shows the fixed error text. The long text
    // goes to error, for the operation log.
    if (const SaveResult saved = ReplaceFileBytes(path, bytes); !saved) {
        r.statusText = QString::fromUtf16(kHtmlStatusError);
        r.error = HtmlWriteErrorText(path, saved);
        return r;
    }
    r.ok = true;
    r.statusText = HtmlStatusText(now.time());
    return r;
}

std::optional<HtmlWriteResult> HtmlOutput::OutputBoardHtml(const BoardSnapshot& board) const {
    if (!settings_.output)
        return std::nullopt;
    return ConvertTemplate(settings_.outputPath, board, settings_.convertEncoding);
}
