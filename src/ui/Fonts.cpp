#include "ui/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

void RegisterFontSubstitutes() {
    // The IPA fonts keep the layout the board and the cards were made for. Names with rarer
    // characters (𠮷 of 𠮷田) are drawn from the Noto CJK fonts behind them, which have them;
    // the fixed-pitch Gothic falls back to the fixed-pitch Noto, two half-widths a character.
    QFont::insertSubstitutions(u"ＭＳ Ｐゴシック"_s, QStringList{u"IPAPGothic"_s, u"IPAGothic"_s,
                                                           u"Noto Sans CJK JP"_s});
    QFont::insertSubstitutions(u"ＭＳ ゴシック"_s,
                               QStringList{u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    QFont::insertSubstitutions(u"ＭＳ Ｐ明朝"_s, QStringList{u"IPAPMincho"_s, u"IPAMincho"_s,
                                                          u"Noto Serif CJK JP"_s});
    QFont::insertSubstitutions(u"ＭＳ 明朝"_s,
                               QStringList{u"IPAMincho"_s, u"Noto Serif CJK JP"_s});
}

void UseJapaneseUiFontIfNeeded() {
    // The desktop's own font is kept when it has Japanese. When it has none (a desktop set up
    // in another language), every caption would be drawn from two fonts, the Latin face and a
    // Japanese one found behind it for each size in turn; the workplace's Gothic draws both.
    // It is named by the font that stands for it here, as one family: a name with stand-ins
    // has Qt look up the fonts behind each of them for every script a caption uses, though the
    // Gothic has every character of the captions.
    const QFont current = QApplication::font();
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    if (japanese.contains(current.family()))
        return;
    // (Qt keeps the stand-ins' names in lower case.)
    for (const QString& standIn : QFont::substitutes(u"ＭＳ Ｐゴシック"_s)) {
        for (const QString& family : japanese) {
            if (family.compare(standIn, Qt::CaseInsensitive) != 0)
                continue;
            QFont f = current;
            f.setFamilies(QStringList{family});
            QApplication::setFont(f);
            return;
        }
    }
}
