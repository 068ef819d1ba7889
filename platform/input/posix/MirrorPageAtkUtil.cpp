#include "platform/input/posix/MirrorPageAtkUtil.h"

#include <vector>

namespace {

struct EmissionHook {
  guint id;
  guint signal;
  gulong hook;
};

struct KeySnooper {
  guint id;
  AtkKeySnoopFunc snoop;
  gpointer data;
};

// The toolkit's one state: the root and the listeners the bridge added.
struct Toolkit {
  AtkObject* root = nullptr;
  std::vector<EmissionHook> hooks;
  std::vector<KeySnooper> snoopers;
  guint lastid = 0;
};

Toolkit& State() {
  static Toolkit toolkit;
  return toolkit;
}

// `event_type` is "Toolkit:Type:signal" (e.g. "Gtk:AtkObject:state-change"): a hook on that
// signal of that class or interface, for every object. 0 for a type or signal not known here;
// the bridge then asks in another form or goes without.
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  if (parts[0] && parts[1] && parts[2]) {
    const GType type = g_type_from_name(parts[1]);
    if (type != 0) {
      // Referenced for good: the signal stays known while the hook lives.
      if (G_TYPE_IS_INTERFACE(type)) {
        g_type_default_interface_ref(type);
      } else {
        g_type_class_ref(type);
      }
      const guint signal = g_signal_lookup(parts[2], type);
      if (signal != 0) {
        Toolkit& toolkit = State();
        id = ++toolkit.lastid;
        toolkit.hooks.push_back(
            {id, signal, g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr)});
      }
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  std::vector<EmissionHook>& hooks = State().hooks;
  for (auto it = hooks.begin(); it != hooks.end(); ++it) {
    if (it->id != id) continue;
    g_signal_remove_emission_hook(it->signal, it->hook);
    hooks.erase(it);
    return;
  }
}

guint AddKeyEventListener(AtkKeySnoopFunc snoop, gpointer data) {
  Toolkit& toolkit = State();
  toolkit.snoopers.push_back({++toolkit.lastid, snoop, data});
  return toolkit.lastid;
}

void RemoveKeyEventListener(guint id) {
  std::vector<KeySnooper>& snoopers = State().snoopers;
  for (auto it = snoopers.begin(); it != snoopers.end(); ++it) {
    if (it->id == id) {
      snoopers.erase(it);
      return;
    }
  }
}

AtkObject* GetRoot() {
  return State().root;
}

const gchar* ToolkitName() {
  return "Gloamreach engine";
}

const gchar* ToolkitVersion() {
  return "1";
}

}  // namespace

void InstallAtkToolkit(AtkObject* root) {
  State().root = root;
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->add_key_event_listener = AddKeyEventListener;
  util->remove_key_event_listener = RemoveKeyEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  // The types whose signals the bridge asks for by name are known before it asks.
  g_type_class_ref(ATK_TYPE_OBJECT);
  g_type_default_interface_ref(ATK_TYPE_WINDOW);
  g_type_default_interface_ref(ATK_TYPE_COMPONENT);
  g_type_default_interface_ref(ATK_TYPE_TEXT);
}

bool SnoopKey(AtkKeyEventStruct& event) {
  // A copy: a snooper may add or remove snoopers.
  const std::vector<KeySnooper> snoopers = State().snoopers;
  bool kept = false;
  for (const KeySnooper& snooper : snoopers) kept = snooper.snoop(&event, snooper.data) || kept;
  return kept;
}
