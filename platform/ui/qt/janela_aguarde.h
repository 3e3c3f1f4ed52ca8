// The wait window ("Aguarde") of a long operation on the main thread: a borderless white
// window of 320 x 150 (at 96 dpi) with a message under three pulsing green dots, over a
// darkened copy of the window it belongs to (or of the work area under the mouse when
// there is none). The dots are drawn by a painter thread of their own into a QImage every
// 30 ms and shown whenever the main thread lets events run, so a busy loop that calls
// ProcessMessages keeps them moving; the main thread draws the same frame itself when the
// paint box is painted. Both draw whole frames from one time origin, so no half frame is
// ever shown. Create, change and destroy on the main thread, with a QApplication alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QImage;
class QWidget;

namespace ui::qt {

// The message shown for an empty or blank text.
inline constexpr const char* kMensagemAguardePadrao = "Aguarde, carregando...";

// The smooth step 3x² − 2x³.
double Suaviza(double x);

// One frame of the dots for an area of `largura` x `altura` pixels at `dpi`, `decorrido`
// milliseconds after the time origin, drawn off-screen on white and copied into `destino`
// at (x, y) whole. Nothing when either size is below 1. Dot diameter 15 and gap 6 pixels
// at 96 dpi, scaled and rounded half away from zero; each dot runs 120 ms behind the one
// before in a 750 ms cycle. Safe on any thread for a `destino` that thread owns.
void DesenhaCarregando(QImage& destino, int x, int y, uint32_t decorrido, int altura, int largura,
                       double dpi);

class TJanelaAguarde {
public:
  // Created hidden, the time origin taken now; the darkened area chosen from the active
  // window at this moment.
  TJanelaAguarde();
  // Stops the painter thread and waits for it before the windows go.
  ~TJanelaAguarde();
  TJanelaAguarde(const TJanelaAguarde&) = delete;
  TJanelaAguarde& operator=(const TJanelaAguarde&) = delete;

  // The label shows `texto` as given, or kMensagemAguardePadrao when it is blank.
  void Mensagem(const std::string& texto);
  std::string TextoMensagem() const;
  // Shows the darkened area and the window, rounds its corners and starts the painter
  // thread (once).
  void Mostra();
  // Paints the window now.
  void Repinta();

  QWidget& Janela();
  QWidget& Fundo();
  // The latest frame the painter thread drew (null before the first); for tests.
  QImage UltimoQuadro() const;
  // Frames the painter thread has drawn so far.
  uint64_t QuadrosDesenhados() const;
  bool PintorAtivo() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::qt
