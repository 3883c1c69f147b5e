/*
 * Holds output files under temporary names until publish renames them to their final ones, so
 * readers of the final names do not see half-written files. create and append register an output
 * in outputs_ and hand out its writer; later calls find it again by its final path, whatever the
 * letter case. publish closes and renames, while drop and discard close and delete. The destructor
 * discards whatever is still pending, so publish must be called for output to survive.
 */
#include "platform/pending_outputs.h"

#include <cerrno>
#include <cstdio>

#include "platform/paths.h"

namespace qiro {
namespace {

// The folder part of a program path, with its separator ("..\dat\" of "..\dat\x.see"), or "".
std::string folder_of(std::string_view path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

}  // namespace

PendingOutputs::~PendingOutputs() { discard(); }

// Compares without regard to case because a pending final file may not exist yet, and create_path
// can only unify spellings found on disk.
PendingOutputs::Output* PendingOutputs::find(std::string_view path) const {
  const std::string final = fs::create_path(path);
  for (const auto& o : outputs_)
    if (fs::iequals(o->final, final)) return o.get();
  return nullptr;
}

// Each Output has its own heap allocation, so writer references handed out earlier stay valid
// while outputs_ grows; they end when the output is published, dropped or discarded.
PendingOutputs::Output& PendingOutputs::start(std::string_view path) {
  auto o = std::make_unique<Output>();
  o->name = std::string(path);
  o->final = fs::create_path(path);
  o->temp = fs::create_path(o->final + std::string(kSuffix));
  outputs_.push_back(std::move(o));
  return *outputs_.back();
}

TextWriter& PendingOutputs::create(std::string_view path) {
  Output* o = find(path);
  if (!o) o = &start(path);
  o->writer.close();
  if (!o->writer.open(o->temp, TextWriter::Mode::create)) throw WriteError(o->name, o->writer.open_error());
  // Errors should carry the name the caller gave, not the temporary one.
  o->writer.set_reported_name(o->name);
  return o->writer;
}

TextWriter& PendingOutputs::append(std::string_view path) {
  Output* o = find(path);
  if (o) {
    // A closed output is continued in its temporary file; an open one is returned as it stands.
    if (!o->writer.is_open()) {
      if (!o->writer.open(o->temp, TextWriter::Mode::append)) throw WriteError(o->name, o->writer.open_error());
      o->writer.set_reported_name(o->name);
    }
    return o->writer;
  }
  o = &start(path);
  if (!o->writer.open(o->temp, TextWriter::Mode::create)) throw WriteError(o->name, o->writer.open_error());
  o->writer.set_reported_name(o->name);
  // The published content is copied into the temporary first, so the rename in publish replaces
  // the old file with old text plus new.
  if (fs::file_exists(o->final)) {
    std::FILE* f = std::fopen(o->final.c_str(), "rb");
    if (!f) throw WriteError(o->name, write_error_reason(errno));
    char buf[65536];
    std::size_t n;
    try {
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) o->writer.write(std::string_view(buf, n));
    } catch (...) {
      std::fclose(f);
      throw;
    }
    // fread returns 0 both at the end and on an error, and ferror must be asked before fclose ends
    // the stream.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) throw WriteError(o->name, "cannot read the published file to extend it");
  }
  return o->writer;
}

void PendingOutputs::close(std::string_view path) {
  if (Output* o = find(path)) o->writer.close();
}

bool PendingOutputs::has(std::string_view path) const { return find(path) != nullptr; }

std::string PendingOutputs::temp_path(std::string_view path) const {
  const Output* o = find(path);
  return o ? o->temp : std::string();
}

void PendingOutputs::drop(std::string_view path) {
  const std::string final = fs::create_path(path);
  for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
    if (!fs::iequals((*it)->final, final)) continue;
    try {
      (*it)->writer.close();
    } catch (const WriteError&) {
      // being thrown away
    }
    std::remove((*it)->temp.c_str());
    // erase invalidates the iterator, so the loop has to end here.
    outputs_.erase(it);
    return;
  }
}

void PendingOutputs::publish() {
  // All writers close before the first rename, so a write error that shows up on closing leaves
  // every final file untouched.
  for (auto& o : outputs_) o->writer.close();
  while (!outputs_.empty()) {
    Output& o = *outputs_.front();
    errno = 0;
    if (std::rename(o.temp.c_str(), o.final.c_str()) != 0) throw WriteError(o.name, write_error_reason(errno));
    // Removed one by one: if a later rename throws, the files already published are off the list,
    // and discard deletes only the temporaries that remain.
    outputs_.erase(outputs_.begin());
  }
}

// Also runs from the destructor, where an escaping WriteError would terminate the program.
void PendingOutputs::discard() {
  for (auto& o : outputs_) {
    try {
      o->writer.close();
    } catch (const WriteError&) {
      // being thrown away
    }
    std::remove(o->temp.c_str());
  }
  outputs_.clear();
}

// Goes by names on disk and does not consult outputs_, so it belongs before any matching output is
// started.
int PendingOutputs::remove_leftovers(std::string_view pattern) {
  const std::string folder = folder_of(pattern);
  int count = 0;
  for (const auto& name : fs::glob(std::string(pattern) + std::string(kSuffix)))
    if (fs::remove_file(folder + name)) ++count;
  return count;
}

}  // namespace qiro
