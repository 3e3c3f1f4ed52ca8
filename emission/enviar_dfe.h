// TForm_EnviarDFe: the send dialog, the one entry point through which the system runs one
// fiscal action ("enviar", "cancelar", "consultar", "inutilizar", "statusservico",
// "imprimir", "gerarXML", "email") on the current invoice row (CADNFE._cod_nota) as NFC-e,
// CF-e SAT or NFS-e, and the holder of the components every send routine uses. Its logic
// and dispatcher are toolkit-free: headless callers (the monitor) run Timer1Timer
// themselves, and ShowModal hands the form to a screen when the complements supply one,
// else runs it headless. The routines of configura_nfe.h, envia_nfce.h and acoes_nfce.h
// take the form by reference; there is no global instance.
//
// What other modules bring (NFS-e and CF-e SAT routines, the DANFCe reports, the XML file
// dialog, the screen) comes through IComplementosEnviarDFe, which the caller passes and
// keeps alive; without one the form uses TComplementosNFSe (acoes_nfse.h: the NFS-e and
// CF-e SAT actions, no report, no screen). One form per action, main thread only (it uses
// TCad and CADNFE).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/timer.h"

namespace nfe {
class TRUViNFe;
class TRUViDFeDANFeReport;
}  // namespace nfe

namespace emission {

class TForm_EnviarDFe;

// The answer of every send routine.
struct RespostaEnvioDFe {
  // 0 nothing run, 1 success, 2 the authority's service is out of order, 3 emitted in
  // offline contingency, 4 lot received and in processing, 5 denied, -1 failure (generation,
  // validation, transmission or rejection), -2 configuration not loaded or action refused
  // for this kind of document.
  int retCod = 0;
  std::string retTitulo;  // short upper-case heading
  std::string retMsg;     // detail, lines joined by CR
};

inline constexpr int kRetNadaExecutado = 0;
inline constexpr int kRetSucesso = 1;
inline constexpr int kRetServidorForaDoAr = 2;
inline constexpr int kRetContingencia = 3;
inline constexpr int kRetLoteEmProcessamento = 4;
inline constexpr int kRetDenegada = 5;
inline constexpr int kRetFalha = -1;
inline constexpr int kRetRecusada = -2;

// The DANFCe engine chosen by ERP.INI [Geral] DANFECE.
enum TMotorDANFCe { mdEscPos = 0, mdFortesBobina = 1, mdFortesA4 = 2 };

// What ConfiguraNFe sets for the receipt; the report of the engine reads it when it prints.
struct TOpcoesDANFCe {
  TMotorDANFCe Motor = mdEscPos;
  std::string Logo;  // parametros.logo2 (roll receipts) or parametros.logo (A4)
  bool ExpandeLogoMarca = false;
  std::string Email, Usuario, Sistema, Site;
  std::string PathPDF;  // folder of the PDF files, with a trailing '/'
  bool ImprimeEmUmaLinha = false;
  bool ImprimeDescAcrescItem = true;
  bool ViaConsumidor = true;
  bool ImprimeTotalLiquido = true;
  double vTroco = 0;  // the change the roll receipt prints, set before each print

  // The receipt printer of the ESC/POS engine.
  struct TImpressora {
    bool Ativa = false;  // the port opened
    bool CortarPapel = true;
    bool ControlePorta = true;
    int EspacoEntreLinhas = 50;
    int LinhasEntreCupons = 5;
    int Modelo = 0;            // the receipt-printer model code (1 EPSON ... 13 EXTERNO; 0 none)
    std::string Porta;         // "RAW:" + the queue name
    int Velocidade = 9600;     // baud
  } Impressora;
};

// The mail accounts of the dialog. The passwords are secrets: never logged or shown.
struct TContaEmail {
  std::string Host, Porta, Usuario, Senha;
  bool TLS = false, SSL = false, ConfirmacaoLeitura = false;
};
struct TContaSMTP {
  std::string Host, Login, Senha;
  int Porta = 25;
  bool AutenticacaoLogin = false;  // none when false
};

// The parts of the dialog that other modules supply. Every default answers as the system
// does while the part is missing: the NFS-e and CF-e SAT actions with -2 and the message
// kAcaoNaoDisponivel (their printing, mail and XML, which answer nothing, also show it in
// a box), no report, no file chosen, no screen.
class IComplementosEnviarDFe {
public:
  virtual ~IComplementosEnviarDFe() = default;

  // Runs the form as a modal dialog (FormShow, Timer1 after 500 ms, the answer pages,
  // "Fechar"/Esc, Timer2) and returns when it closes; false when there is no screen.
  virtual bool MostraModal(TForm_EnviarDFe& form);
  // The report of the DANFCe engine opcoes.Motor, linked to the NF-e component by
  // ConfiguraNFe; null when none is available (printing then fails with the component's
  // "não associado" text). Owned by the complements, which outlive the form; the report
  // may keep `opcoes` (the form's) and read them when it prints.
  virtual nfe::TRUViDFeDANFeReport* RelatorioDANFCe(const TOpcoesDANFCe& opcoes);
  // The XML file the operator chooses ("Selecione a NFE", "*-nfe.XML" files, starting in
  // `pastaInicial`); "" when none is chosen.
  virtual std::string SelecionaArquivoXML(const std::string& pastaInicial);

  // NFS-e (tipo 1).
  virtual void EnviaNFSe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, bool imprimir,
                         int empresa);
  virtual void CancelaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta, int empresa);
  virtual void ConsultaNFSeAtual(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta,
                                 int empresa);
  virtual void ImprimeNFSe(TForm_EnviarDFe& form);
  virtual void EnviaEmailNFSe(TForm_EnviarDFe& form);
  virtual void GeraXMLNFSe(TForm_EnviarDFe& form);
  // CF-e SAT (a company with parametros_nota.utiliza_sat "S", tipo 21).
  virtual void EnviaCFe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
                        const std::string& obsnota, RespostaEnvioDFe& resposta, int empresa);
  virtual void CancelaCFe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);
  virtual void ConsultaStatusSAT(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta);
  virtual void ImprimeExtratoCFe(TForm_EnviarDFe& form);
};

// The text of an action that a missing module refuses (with -2).
inline constexpr const char* kAcaoNaoDisponivel =
    "Ação não disponível para este tipo de documento.";

class TForm_EnviarDFe {
public:
  // FormCreate: pedecpf false, cpfcnpj and obsnota empty, imprimir true; the NF-e component
  // with the digest check of loaded XML off, "|" as line break and, when the settings name
  // one ([sefaz] ca_arquivo), the trusted CA file of its HTTPS exchanges. `complementos` may
  // be null (TComplementosNFSe: the CF-e SAT and NFS-e actions); otherwise it must outlive
  // the form.
  explicit TForm_EnviarDFe(IComplementosEnviarDFe* complementos = nullptr);
  ~TForm_EnviarDFe();
  TForm_EnviarDFe(const TForm_EnviarDFe&) = delete;
  TForm_EnviarDFe& operator=(const TForm_EnviarDFe&) = delete;

  // --- Set by the caller ---
  std::string ModeloNota;  // "NFCE" or "NFSE": the routine of "gerarXML", the print title
  std::string acao;
  bool pedecpf = false;  // ask the consumer's CPF/CNPJ while building
  std::string cpfcnpj;
  std::string obsnota;
  bool utiliza_sat = false;   // informative: the dispatcher reads the company's setting
  bool enviardireto = false;  // unattended: after "enviar" the dialog closes whatever the answer
  bool imprimir = true;       // print the service note after a successful send
  std::string xJust;          // justification of a number voiding
  // The program's folder, with a trailing '/': ERP.INI, "Schemas/NFe/" and "NFE/" are
  // taken from it. Default rtl::ProgramPath().
  std::string PastaPrograma;

  // --- The answer ---
  RespostaEnvioDFe resposta;
  // Whether the receipt is printed when EnviaNFCe ends.
  bool ImprimirAposEnvio = false;

  // --- Components ---
  nfe::TRUViNFe& nfe() const { return *nfe_; }
  IComplementosEnviarDFe& Complementos() const { return *complementos_; }
  TOpcoesDANFCe DANFCe;
  TContaEmail ZORiDudi1;
  TContaSMTP IdSMTP;

  // --- What the screen shows ---
  std::string Caption = "Envio de Documento Eletrônico";
  ui::TLabel lblTitulo;  // progress and answer title
  bool TituloEmVermelho = false;
  ui::TLabel lblMsg;   // page "Retorno Envio XML"
  ui::TMemo MemoDados;  // page "Retorno Envio TXT"
  ui::TMemo MemoResp;   // page "TXT Respostas": the reply XML as text
  std::string wbResposta;  // page "XML Resposta": the file the browser shows
  int PaginaAtiva = 0;     // 0 "Retorno Envio XML", 1 TXT, 2 XML Resposta, 3 TXT Respostas
  ui::TTimer Timer1;       // 500 ms, enabled: runs the action once
  ui::TTimer Timer2;       // 500 ms, disabled: closes after a successful answer
  bool Fechado() const { return fechado_; }
  // Runs when the form closes (a screen closes its window).
  std::function<void()> OnClose;

  // --- Events ---
  // "Retorno Envio XML" active; the printing title for "imprimir"; CADNFE.nota reopened for
  // _cod_nota and CADNFE.qparametros / qparametros_nota reopened for the note's company.
  void FormShow();
  // The dispatcher; runs the action once. Errors that escape a routine end the event (a
  // silent abort quietly, any other with a box) and leave the progress title.
  void Timer1Timer();
  void Timer2Timer() { Close(); }
  void btnFecharClick() { Close(); }
  // Esc (27) closes.
  void FormKeyPress(char& key);
  void Close();
  // The complements' screen, else FormShow and Timer1Timer at once.
  void ShowModal();

  // Saves `memo`'s lines as "temp.xml" in the NF-e component's PathSalvar and points the
  // browser at it.
  void MostraXMLResposta(const ui::TMemo& memo, std::string& navegador);

private:
  void Exibe(bool envio, bool fechaComSucesso, bool fechaEmContingencia);

  std::unique_ptr<IComplementosEnviarDFe> padrao_;
  IComplementosEnviarDFe* complementos_;
  std::unique_ptr<nfe::TRUViNFe> nfe_;
  bool fechado_ = false;
};

}  // namespace emission
