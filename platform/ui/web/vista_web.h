// TVistaWeb: a web page inside a window of ours, on Qt WebEngine. It loads an address, says
// when the load ended, closes its page in order (the page's objects gone before `fechado`
// runs) and lets every download go on through a save dialog offering the suggested name.
// Main thread only. As root the engine's sandbox must be off (QTWEBENGINE_DISABLE_SANDBOX).
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace ui::web {

class TVistaWeb {
public:
  // The view is a child of `pai` (may be null), owned by it when given.
  explicit TVistaWeb(QWidget* pai);
  ~TVistaWeb();
  TVistaWeb(const TVistaWeb&) = delete;
  TVistaWeb& operator=(const TVistaWeb&) = delete;

  QWidget* Widget() const;
  void Carrega(const std::string& endereco);
  // The address shown now ("" before any load).
  std::string Endereco() const;
  std::function<void(bool ok)> OnCarregou;
  // Stops and frees the page; `fechado` runs from the event loop once it is gone.
  void Fecha(std::function<void()> fechado);

private:
  struct TDados;
  std::unique_ptr<TDados> d_;
};

}  // namespace ui::web
