#!/usr/bin/python3
"""The check of what the program keeps for its tests (kept_for_tests.py), on a program of a few lines
built as kwreach is: it sees a test-only function defined in a header and a test-only virtual member,
and passes over what the program calls itself, an inline function and a virtual one through its slot."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
FLAGS = ["g++", "-std=c++20", "-O0", "-g0", "-ffunction-sections", "-fdump-ipa-cgraph"]

HEADER = """
namespace platform {
class Box {
 public:
  virtual ~Box();
  int Size() const { return size_; }
  int Hidden() const { return hidden_; }
  virtual int Shape() const;
  virtual int Colour() const;
  int Counted() const;
  int size_ = 1, hidden_ = 2;
};
Box* Make();
int Use(const Box& box);
}  // namespace platform
"""
PROGRAM = """
#include "box.h"
namespace platform {
Box::~Box() = default;
int Box::Shape() const { return 3; }
int Box::Colour() const { return 4; }
int Box::Counted() const { return 5; }
Box* Make() { return new Box; }
int Use(const Box& box) { return box.Size() + box.Shape(); }
}  // namespace platform
"""
MAIN = """
#include "box.h"
int main() {
  platform::Box* box = platform::Make();
  int r = platform::Use(*box);
  delete box;
  return r;
}
"""
# (what the test calls, what the list keeps, whether the check passes, what it names). Colour is a
# virtual member the program never calls: kept for tests, or named.
COLOUR = "platform::Box::Colour  an observer\n"
CASES = [
    ("box.Size() + box.Shape()", COLOUR, True, []),
    ("box.Size() + box.Shape()", "", False, ["never called:\n  platform::Box::Colour() const"]),
    ("box.Hidden()", COLOUR, False, ["platform::Box::Hidden() const"]),
    ("box.Colour()", "", False, ["never calls:\n  platform::Box::Colour() const"]),
    ("box.Counted()", COLOUR, False, ["platform::Box::Counted() const"]),
    ("box.Hidden() + box.Colour()", "platform::Box::Hidden  an observer\n" + COLOUR, True, []),
    # A name kept that the program calls itself is named too.
    ("box.Size()", COLOUR + "platform::Box::Size  an observer\n", False,
     ["platform::Box::Size: the program calls it itself"]),
]


def write(folder, name, text):
    with open(os.path.join(folder, name), "w") as f:
        f.write(text)


class KeptForTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = cls.folder.name
        write(folder, "box.h", HEADER)
        write(folder, "box.cpp", PROGRAM)
        write(folder, "main.cpp", MAIN)
        objects = []
        for source in ["box.cpp", "main.cpp"]:
            obj = os.path.join(folder, source + ".o")
            subprocess.run(FLAGS + ["-c", source, "-o", obj], cwd=folder, check=True)
            objects.append(obj)
        subprocess.run(["g++", "-Wl,--gc-sections", *objects, "-o", "reach"], cwd=folder, check=True)
        write(folder, "objects.txt", "\n".join(objects) + "\n")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_what_only_tests_call_is_seen(self):
        program = self.folder.name
        for test_calls, kept, passes, named in CASES:
            with self.subTest(test_calls=test_calls, kept=kept), tempfile.TemporaryDirectory() as folder:
                write(folder, "box_test.cpp",
                      f'#include "box.h"\nint Observe() {{\n  platform::Box box;\n  return {test_calls};\n}}\n')
                # The tests build unoptimised too (tests/CMakeLists.txt).
                subprocess.run(["g++", "-std=c++20", "-O0", "-I", program, "-c", "box_test.cpp", "-o", "box_test.o"],
                               cwd=folder, check=True)
                write(folder, "users-tests.txt", os.path.join(folder, "box_test.o") + "\n")
                write(folder, "kept.txt", kept)
                r = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "kept_for_tests.py"),
                                    "--program", os.path.join(program, "reach"),
                                    "--objects", os.path.join(program, "objects.txt"), "--namespaces", "platform",
                                    "--users", folder, "--kept", os.path.join(folder, "kept.txt")],
                                   capture_output=True, text=True)
                self.assertEqual(r.returncode == 0, passes, r.stdout + r.stderr)
                for name in named:
                    self.assertIn(name, r.stdout)


if __name__ == "__main__":
    unittest.main()
