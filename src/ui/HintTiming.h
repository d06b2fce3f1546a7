// The timing of hints (tool tips) in every window of both programs: a hint appears once the
// pointer has rested on a control for a second and goes after four seconds.
#pragma once

class QApplication;

inline constexpr int kHintWakeUpMs = 1000;
inline constexpr int kHintShowMs = 4000;

// Call once in main(), before the first window is made.
void SetUpHintTiming(QApplication& app);
