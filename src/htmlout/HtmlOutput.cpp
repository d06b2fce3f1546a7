#include "htmlout/HtmlOutput.h"

#include "base/Clock.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "htmlout/HtmlPage.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString kSet = u"Set"_s;
} // namespace

HtmlSettings HtmlSettings::Read(const SettingsStore& store, const QString& documents) {
    HtmlSettings s;
    s.output = store.ReadBool(kSet, u"Ho"_s, false);
    s.button = store.ReadBool(kSet, u"Hb"_s, false);
    s.automatic = store.ReadBool(kSet, u"Hau"_s, false);
    s.convertEncoding = store.ReadBool(kSet, u"Hec"_s, true);
    const QString standard = QDir(documents).filePath(u"Henkango.html"_s);
    s.outputPath = UsableFileSetting(store.ReadString(kSet, u"Hna"_s, standard), standard);
    return s;
}

void HtmlSettings::Write(SettingsStore& store) const {
    store.SetValue(kSet, u"Ho"_s, output);
    store.SetValue(kSet, u"Hb"_s, button);
    store.SetValue(kSet, u"Hau"_s, automatic);
    store.SetValue(kSet, u"Hec"_s, convertEncoding);
    store.SetValue(kSet, u"Hna"_s, outputPath);
}

HtmlOutput::HtmlOutput(SettingsStore& store, const Clock& clock, const Folders& folders)
    : store_(store), clock_(clock), documents_(folders.documents),
      templatePath_(QDir(folders.product).filePath(u"変換元.html"_s)) {
    template_.lines = DefaultTemplateLines();
    MarkKeywords(template_);
    template_.outputCodePage = DetectOutputCodePage(template_.lines);
}

void HtmlOutput::Start() {
    settings_ = HtmlSettings::Read(store_, documents_);
    ReadTemplate(templatePath_, template_);
    WriteTemplateIfMissing();
}

void HtmlOutput::ApplySettings(const HtmlSettings& settings) {
    settings_ = settings;
    SaveSettings();
    WriteTemplateIfMissing();
}

void HtmlOutput::SaveSettings() const {
    settings_.Write(store_);
}

TemplateReadResult HtmlOutput::ReloadTemplate() {
    return ReadTemplate(templatePath_, template_);
}

SaveResult HtmlOutput::WriteTemplateIfMissing() const {
    if (!settings_.output || QFileInfo::exists(templatePath_))
        return {};
    const QString folder = QFileInfo(templatePath_).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, folder};
    return SaveTextFile(templatePath_, template_.lines);
}

QString HtmlWriteErrorText(const QString& path, const SaveResult& saved) {
    // The whole path: the same page name may be meant in another folder. A missing folder is
    // the usual cause once a drive or share has gone, and the system's text does not say
    // which part of the path is missing.
    const QString folder = QFileInfo(path).absolutePath();
    return u"HTML出力エラー。"_s + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) +
           u": "_s + SystemErrorText(saved) +
           (QFileInfo(folder).isDir() ? QString()
                                      : u"（出力先のフォルダ %1 が有りません。）"_s.arg(
                                            QDir::toNativeSeparators(folder)));
}

HtmlWriteResult HtmlOutput::ConvertTemplate(const QString& path, const BoardSnapshot& board,
                                            bool convertEncoding) const {
    const QDateTime now = clock_.Now();
    const QByteArray bytes = EncodeHtmlPage(ConvertTemplateLines(template_, board, now),
                                            template_.outputCodePage, convertEncoding);
    HtmlWriteResult r;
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
