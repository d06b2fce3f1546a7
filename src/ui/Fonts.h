// The fonts the data name ("ＭＳ Ｐゴシック" and its kin) stand for the IPA fonts here, so the
// names stay as the files store them.
#pragma once

void RegisterFontSubstitutes();

// Gives the application the workplace's Gothic as its font when the desktop's has no Japanese.
void UseJapaneseUiFontIfNeeded();
