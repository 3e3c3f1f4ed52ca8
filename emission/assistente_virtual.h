// TForm_AssistenteVirtual: the floating assistant button. It opens the maker's web assistant
// page in the desktop's browser (common::AbreNavegador), telling the page the screen the user
// was last on, the user, the logged-in company and, after a failed document, its kind, the
// error text and the note. The logic is toolkit-free; a screen (app/qt) draws the 58 × 58
// button, drags it, reports the active screen through TelaAtivaMudou and owns the
// application-wide Ctrl+Shift+A. While one lives it is Form_AssistenteVirtual, which the
// send dialog calls after a failed send; none is made at start-up. The page's host is the
// setting [servicos] assistente. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace emission {

class TForm_AssistenteVirtual {
public:
  // The registered name of the screen.
  static constexpr const char* kNomeTela = "TForm_AssistenteVirtual";
  static constexpr const char* kCaption = "Assistente Pelix";
  static constexpr unsigned kCorPainel = 16092414;  // 0x00BBGGRR
  static constexpr int kTamanho = 58;
  static constexpr int kHotKey = 1;  // Ctrl+Shift+A

  TForm_AssistenteVirtual();
  ~TForm_AssistenteVirtual();
  TForm_AssistenteVirtual(const TForm_AssistenteVirtual&) = delete;
  TForm_AssistenteVirtual& operator=(const TForm_AssistenteVirtual&) = delete;

  // The last active screen other than the assistant; "" until one was.
  std::string FTelaAtual;
  int Left = 0, Top = 0, Width = kTamanho, Height = kTamanho;

  // The bottom-right corner of a work area of that size, 20 pixels in.
  void Posiciona(int larguraArea, int alturaArea);
  // The screen that became active; "" (none) and the assistant itself leave FTelaAtual.
  void TelaAtivaMudou(const std::string& nomeTela);

  // host + "/assistente?tela=...&usuario=...&empresa=...&cnpj=..." (values URL-encoded).
  // Without a host configured: rtl::Exception naming the setting.
  std::string MontaUrlAssistente() const;
  // Opens `url` in the browser titled kCaption.
  void AbreNavegadorAssistente(const std::string& url);
  void AbreAssistente();
  // The page for a failed document: "&erro=", "&tipoDocumento=" and, when not empty,
  // "&nota=" and "&componente=", each URL-encoded.
  void AbreChatAssistenteComErro(const std::string& origemEvento, const std::string& mensagemErro,
                                 const std::string& codigoNota, const std::string& componente);
  // A click on the panel, its label or the icon.
  void pnlBotaoClick() { AbreAssistente(); }
  // The hot key: id 1 opens the page and is handled; any other id is passed on (false).
  bool WMHotKey(int id);

  // The icon on its 24-unit grid: white 3-pixel strokes over the panel colour.
  struct TTraco {
    enum TTipo { ttLinha, ttRetanguloArredondado } Tipo = ttLinha;
    std::vector<std::pair<int, int>> Pontos;  // pixels of the 58 × 58 box
    int Canto = 0;                            // rounded rectangle's corner size, pixels
  };
  static int Pixel(double c);  // c × 5 / 3 + 9, rounded
  static std::vector<TTraco> Icone();
};

// The page for the send dialog's answer on a note of `tipoNota`: "NFC-e" for 4, "NFS-e" for 1
// (the answer message as the error, the note's code); false, nothing opened, for other kinds.
bool AbreAssistenteDoEnvio(TForm_AssistenteVirtual& assistente, int tipoNota,
                           const std::string& retMsg, const std::string& codigoNota);

// The live assistant, or null.
extern TForm_AssistenteVirtual* Form_AssistenteVirtual;

// The factory the screen registry keeps under TForm_AssistenteVirtual::kNomeTela.
std::unique_ptr<TForm_AssistenteVirtual> CriaAssistenteVirtual();

}  // namespace emission
