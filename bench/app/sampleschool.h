#pragma once

#include <QString>
#include <ctime>

namespace benchmark {
class State;
}

// Sets the modification time of the file or folder 'path' 'age' seconds back from now.
bool dateFile(const QString &path, time_t age);

// The tables' folder of a sample school of 'students' students (their photos of about
// 'photoKb' KB each, or the generator's own when 0), written on first use into a temporary
// folder that lives as long as the benchmark program, its files dated an hour back as an
// office's are. When it cannot be written the benchmark is skipped with the reason, and
// the result is empty. Needs MAKE_SAMPLE_SCHOOL_APP, the generator's path.
QString sampleSchoolFolder(benchmark::State &state, int students, int photoKb = 0);
