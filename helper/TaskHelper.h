#pragma once
#include "HelperExport.h"

#include <QObject>
#include <QPointer>
#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace Helper {

// Binds a call to its arguments. Running the result on a thread that does not own the target
// widget hands the call to the widget's UI thread and waits; an exception thrown by the call
// reaches whoever ran it, on either path.
class HELPER_EXPORT TaskHelper final {
public:
    TaskHelper() = default;

    // Runs `call` on the thread of `target` when it is a widget owned by another thread (the
    // caller waits), else at once. Rethrows what the call threw. Throws std::runtime_error when
    // the widget is destroyed before the call could run there.
    static void Invoke(QObject* target, const std::function<void()>& call);

    template <typename A>
    class CallerWithOneParam final {
    public:
        CallerWithOneParam(QObject* target, std::function<void(A)> act, A arg)
            : target(target), act(std::move(act)), arg(std::move(arg)) {}
        void actionWithParams() const { Invoke(target.data(), [this] { act(arg); }); }

    private:
        QPointer<QObject> target;
        const std::function<void(A)> act;
        const A arg;
    };

    template <typename A, typename B>
    class CallerWithTwoParams final {
    public:
        CallerWithTwoParams(QObject* target, std::function<void(A, B)> act, A arg1, B arg2)
            : target(target), act(std::move(act)), arg1(std::move(arg1)), arg2(std::move(arg2)) {}
        void actionWithParams() const { Invoke(target.data(), [this] { act(arg1, arg2); }); }

    private:
        QPointer<QObject> target;
        const std::function<void(A, B)> act;
        const A arg1;
        const B arg2;
    };

    template <typename A, typename B, typename C, typename D>
    class CallerWithFourParams final {
    public:
        CallerWithFourParams(QObject* target, std::function<void(A, B, C, D)> act, A arg1, B arg2, C arg3, D arg4)
            : target(target), act(std::move(act)), arg1(std::move(arg1)), arg2(std::move(arg2)),
              arg3(std::move(arg3)), arg4(std::move(arg4)) {}
        void actionWithParams() const { Invoke(target.data(), [this] { act(arg1, arg2, arg3, arg4); }); }

    private:
        QPointer<QObject> target;
        const std::function<void(A, B, C, D)> act;
        const A arg1;
        const B arg2;
        const C arg3;
        const D arg4;
    };

    template <typename A, typename B, typename C, typename D, typename R>
    class FuncCallerWithFourParams final {
    public:
        FuncCallerWithFourParams(QObject* target, std::function<R(A, B, C, D)> fun, A arg1, B arg2, C arg3, D arg4)
            : target(target), fun(std::move(fun)), arg1(std::move(arg1)), arg2(std::move(arg2)),
              arg3(std::move(arg3)), arg4(std::move(arg4)) {}
        R funcWithParams() const
        {
            std::optional<R> result;
            Invoke(target.data(), [this, &result] { result.emplace(fun(arg1, arg2, arg3, arg4)); });
            return std::move(*result);
        }

    private:
        QPointer<QObject> target;
        const std::function<R(A, B, C, D)> fun;
        const A arg1;
        const B arg2;
        const C arg3;
        const D arg4;
    };

    // `target` is the object the call is bound to (a widget marshals to its UI thread);
    // the overloads without a target run the call on whatever thread runs the callable.
    template <typename F, typename A>
        requires std::invocable<F&, A&>
    static std::function<void()> Create(QObject* target, F act, A arg)
    {
        auto caller = std::make_shared<const CallerWithOneParam<A>>(target, std::function<void(A)>(std::move(act)), std::move(arg));
        return [caller] { caller->actionWithParams(); };
    }

    template <typename F, typename A, typename B>
        requires std::invocable<F&, A&, B&>
    static std::function<void()> Create(QObject* target, F act, A arg1, B arg2)
    {
        auto caller = std::make_shared<const CallerWithTwoParams<A, B>>(
            target, std::function<void(A, B)>(std::move(act)), std::move(arg1), std::move(arg2));
        return [caller] { caller->actionWithParams(); };
    }

    template <typename F, typename A, typename B, typename C, typename D>
        requires std::invocable<F&, A&, B&, C&, D&> && std::is_void_v<std::invoke_result_t<F&, A&, B&, C&, D&>>
    static std::function<void()> Create(QObject* target, F act, A arg1, B arg2, C arg3, D arg4)
    {
        auto caller = std::make_shared<const CallerWithFourParams<A, B, C, D>>(
            target, std::function<void(A, B, C, D)>(std::move(act)), std::move(arg1), std::move(arg2),
            std::move(arg3), std::move(arg4));
        return [caller] { caller->actionWithParams(); };
    }

    template <typename F, typename A, typename B, typename C, typename D,
              typename R = std::invoke_result_t<F&, A&, B&, C&, D&>>
        requires(!std::is_void_v<R>)
    static std::function<R()> Create(QObject* target, F fun, A arg1, B arg2, C arg3, D arg4)
    {
        auto caller = std::make_shared<const FuncCallerWithFourParams<A, B, C, D, R>>(
            target, std::function<R(A, B, C, D)>(std::move(fun)), std::move(arg1), std::move(arg2),
            std::move(arg3), std::move(arg4));
        return [caller] { return caller->funcWithParams(); };
    }

    template <typename F, typename... Args>
        requires(!std::convertible_to<F, QObject*>) && std::invocable<F&, Args&...>
    static auto Create(F call, Args... args)
    {
        return Create(static_cast<QObject*>(nullptr), std::move(call), std::move(args)...);
    }
};

} // namespace Helper
