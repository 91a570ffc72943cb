// Clang's thread-safety attributes, spelled once. The keyer, the event
// queue and the platforms use them to state which data only the tick step
// and the foreground under the tick exclusion may touch; a clang build with
// -Wthread-safety checks every access. Other compilers see nothing.

#ifndef PAXMERE_BASE_THREAD_ANNOTATIONS_H_
#define PAXMERE_BASE_THREAD_ANNOTATIONS_H_

#if defined(__clang__)
#define PAXMERE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define PAXMERE_THREAD_ANNOTATION(x)
#endif

#ifndef CAPABILITY
#define CAPABILITY(name) PAXMERE_THREAD_ANNOTATION(capability(name))
#endif

#ifndef SCOPED_CAPABILITY
#define SCOPED_CAPABILITY PAXMERE_THREAD_ANNOTATION(scoped_lockable)
#endif

#ifndef GUARDED_BY
#define GUARDED_BY(x) PAXMERE_THREAD_ANNOTATION(guarded_by(x))
#endif

#ifndef REQUIRES
#define REQUIRES(...) \
  PAXMERE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#endif

#ifndef ACQUIRE
#define ACQUIRE(...) PAXMERE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#endif

#ifndef RELEASE
#define RELEASE(...) PAXMERE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#endif

#ifndef EXCLUDES
#define EXCLUDES(...) PAXMERE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#endif

#ifndef ASSERT_CAPABILITY
#define ASSERT_CAPABILITY(x) PAXMERE_THREAD_ANNOTATION(assert_capability(x))
#endif

#ifndef NO_THREAD_SAFETY_ANALYSIS
#define NO_THREAD_SAFETY_ANALYSIS \
  PAXMERE_THREAD_ANNOTATION(no_thread_safety_analysis)
#endif

#endif  // PAXMERE_BASE_THREAD_ANNOTATIONS_H_
