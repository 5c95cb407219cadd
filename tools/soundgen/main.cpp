// soundgen CONTENT_DIR SOUNDS_DIR: renders the game's sounds and announcements and writes
// SOUNDS_DIR/index.json (see SoundBuild.h). Exit 1 with one line naming the file and entry
// when content/sounds.json is broken.
#include <iostream>

#include "SoundBuild.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: soundgen CONTENT_DIR SOUNDS_DIR\n";
    return 2;
  }
  try {
    soundgen::Options o;
    o.content = argv[1];
    o.sounds = argv[2];
    const soundgen::Summary s = soundgen::build(o);
    for (const std::string& n : s.notes) std::cerr << "soundgen: " << n << '\n';
    std::cout << "soundgen: " << s.entries << " sounds (" << s.rendered << " rendered, " << s.kept << " kept, "
              << s.spoken << " announcements spoken, " << s.removed << " old files removed)\n";
  } catch (const soundgen::SoundError& e) {
    std::cerr << "soundgen: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
