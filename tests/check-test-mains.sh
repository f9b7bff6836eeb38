#!/usr/bin/env bash
# Every test program under the given folder runs its test object as CatchingTest<…>
# (catchingtest.h), so that a test function that throws fails alone instead of ending
# the program: each QTEST_*MAIN and each QTest::qExec goes with a CatchingTest.
set -u
status=0
while IFS= read -r -d '' file; do
  runs=$(grep -cE 'QTEST_(APPLESS_|GUILESS_)?MAIN\(|QTest::qExec\(' "$file")
  [ "$runs" -eq 0 ] && continue
  catching=$(grep -cE 'CatchingTest<' "$file")
  if [ "$catching" -lt "$runs" ]; then
    echo "$file: runs $runs test object(s), $catching of them as CatchingTest<…>" >&2
    status=1
  fi
done < <(find "$1" -name '*.cpp' -print0)
[ $status -eq 0 ] && echo "every test program runs its tests as CatchingTest"
exit $status
