#pragma once
// Plain service singleton, split from singleton.h so layers that do not touch the scene tree
// (the event center, tables) can use it without the platform headers.

template <class T>
class 普通单例 {
 public:
  // Created on first use, on the main thread; never torn down (services outlive every screen).
  static T& 单例() {
    static T* slot = new T();
    return *slot;
  }

 protected:
  普通单例() = default;
};
