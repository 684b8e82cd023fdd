#pragma once
// Helpers for scripting problem-module runs: draws that make the frames' DrawPermutation give a
// chosen arrangement, the moment an answer is awaited, what the boxes show, and screenshots.
#include "TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "shell/Contract.h"

#include <QApplication>
#include <QString>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kwtest {

// The draws after which DrawPermutation(n, order.size()) gives order (values of 1..n).
inline std::vector<float> ArrangementDraws(const std::vector<int>& order, int n) {
  std::vector<int> pool;
  for (int i = 1; i <= n; ++i) pool.push_back(i);
  std::vector<float> draws;
  for (int want : order) {
    const auto at = std::find(pool.begin(), pool.end(), want);
    const int m = static_cast<int>(pool.size());
    draws.push_back(platform::DrawFor(static_cast<int>(at - pool.begin()), m));
    pool.erase(at);
  }
  return draws;
}

// True while the boxes are filled and an answer is awaited.
inline bool AnswerAwaited() {
  return display::FrmVNKLoaded() && shell::gAnswerClickMode != 0 && QApplication::activeModalWidget() == nullptr &&
         display::frmVNK().picAnswer[1]->Shown() && shell::gResponse == "0";
}

// What answer boxes 1..5 show (entry 0 unused).
inline std::array<std::string, 6> AnswerBoxTexts() {
  std::array<std::string, 6> out;
  for (size_t k = 1; k <= 5; ++k) out[k] = display::frmVNK().picAnswer[k]->TranscriptText();
  return out;
}

// For a person to look at: the problem form as the student sees it, among the test artefacts.
inline void SaveScreenshot(const std::string& name) {
  display::frmVNK().grab().save(QString::fromStdString(ArtefactPath(name)));
}

inline std::string TrimBlanks(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace kwtest
