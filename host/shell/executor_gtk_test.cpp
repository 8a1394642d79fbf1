// Answers posted to the GTK thread from the lanes: each runs once, there, in the order
// its thread posted it, also when posts race with a batch being run.
#include "host/shell/executor_gtk.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace lumeno::shell {
namespace {

TEST(ExecutorGtk, PostsDeOutrasThreadsRodamTodosNoLacoEmOrdem) {
    constexpr int kThreads = 6, kPorThread = 2000;
    GMainLoop* laco = g_main_loop_new(nullptr, FALSE);
    const auto thread_do_laco = std::this_thread::get_id();
    std::map<int, std::vector<int>> vistos;  // touched on the loop's thread only
    int fora_do_laco = 0, feitos = 0, aninhados = 0;
    const int esperados = kThreads * kPorThread + kThreads;

    std::vector<std::thread> threads;
    std::atomic<bool> largar{false};
    // The posting threads start once the loop runs, so their posts meet batches under way.
    g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
        static_cast<std::atomic<bool>*>(p)->store(true);
        return G_SOURCE_REMOVE;
    }, &largar, nullptr);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!largar.load()) std::this_thread::yield();
            for (int i = 0; i < kPorThread; ++i)
                ExecutorGtk::postar_no_gtk([&, t, i] {
                    if (std::this_thread::get_id() != thread_do_laco) ++fora_do_laco;
                    vistos[t].push_back(i);
                    // A task that posts again from the loop's thread: that one runs at once.
                    if (i == kPorThread - 1) ExecutorGtk::postar_no_gtk([&] { ++aninhados, ++feitos; });
                    if (++feitos == esperados) g_main_loop_quit(laco);
                });
        });
    // Bounded: a lost post fails here instead of hanging the run.
    const guint limite = g_timeout_add_seconds(60, [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    }, laco);
    g_main_context_acquire(g_main_context_default());
    g_main_loop_run(laco);
    for (auto& t : threads) t.join();
    g_source_remove(limite);
    g_main_context_release(g_main_context_default());
    g_main_loop_unref(laco);

    EXPECT_EQ(feitos, esperados);
    EXPECT_EQ(fora_do_laco, 0);
    EXPECT_EQ(aninhados, kThreads);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(vistos[t].size(), std::size_t(kPorThread)) << t;
        for (int i = 0; i < kPorThread; ++i) ASSERT_EQ(vistos[t][i], i) << "thread " << t;
    }
}

}  // namespace
}  // namespace lumeno::shell
