#pragma once
// The two transcripts of a canvas, apart from its pixels: the plain one, what was printed where
// (tests read it), and the speakable one, read in rows as a screen reader says it. A fill in the
// ground colour paints pieces over: the plain transcript keeps them, marked erased, the speakable
// one drops them. The words of a stored picture stay through every Clear; the canvas sets them
// with the picture. Positions are the canvas's logical pixels.
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Transcript {
 public:
  // A piece of the plain transcript. One painted over in the ground colour stays, marked erased:
  // it is what was printed, not what is shown.
  struct Entry {
    int x;
    int y;
    std::string text;
    int end = 0;     // the pixel column where the piece ends
    int height = 0;  // the height of a line of the font it was printed in
    bool erased = false;
  };
  // A piece of the speakable transcript: text drawn plainly is said as it is written; a routine
  // that knows what it draws (a fraction, a power, a root) says its structure instead, in the
  // speech markup of platform/MathSpeech.h.
  struct Spoken {
    int x;
    int y;
    int end;  // the pixel column where the piece ends
    std::string text;
    bool exponent;   // one character of an exponent: a run of them is read as one exponent
    int height = 0;  // the height of a line of the font it was said in
  };
  // What a stored picture shows, in words: a line for each row of the picture that holds one, at
  // the row's top (pixels). Said, never printed.
  struct PictureLine {
    int y;
    std::string words;
  };

  void Record(int x, int y, int end, int height, const std::string& text);
  // Nothing is said while speech is held (a routine that says its whole drawing once).
  void Say(int x, int y, int end, int height, const std::string& text, bool exponent = false);
  void HoldSpeech() { ++held_; }
  void ReleaseSpeech() { held_ = held_ > 0 ? held_ - 1 : 0; }
  // A sentence placing a part of a figure as it is drawn ("P is between -14 and -7, nearer -7",
  // "right angle at B"), in the speech markup: read after the figure's name and labels, in the
  // order drawn, until the next Clear; none while speech is held.
  void SayPlace(const std::string& words) {
    if (held_ == 0 && !words.empty()) places_.push_back(words);
  }
  // The rectangle (pixels, right and bottom exclusive) is painted in the ground colour: a piece
  // that lies under it is no longer shown, so it is no longer said, and is marked erased.
  void PaintedOver(int left, int top, int right, int bottom);
  // Forgets what was printed and said; the picture's words stay.
  void Clear();
  void SetPictureWords(std::vector<PictureLine> words) { pictureWords_ = std::move(words); }

  const std::vector<Entry>& Printed() const { return printed_; }
  const std::vector<Spoken>& Speech() const { return speech_; }
  const std::vector<PictureLine>& PictureWords() const { return pictureWords_; }
  const std::vector<std::string>& Places() const { return places_; }
  // The plain transcript as lines, entries on one pixel row joined in x order, rows top to bottom.
  std::string Text() const;
  // The speakable transcript as lines in words, rows top to bottom, each put into words by the one
  // reader of mathematics; of the rows from top to bottom (pixels, bottom excluded) only.
  std::vector<std::string> SpokenLines() const;
  std::vector<std::string> SpokenLines(int top, int bottom) const;

 private:
  std::vector<Entry> printed_;
  std::vector<Spoken> speech_;
  std::vector<PictureLine> pictureWords_;
  std::vector<std::string> places_;
  int held_ = 0;
};

}  // namespace platform
