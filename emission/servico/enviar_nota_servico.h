// TForm_EnviarNotaServico, the service-note dialog, on the older NFS-e component: one `nota`
// row of tipo 1 (CADNFE._cod_nota) becomes an RPS (MontaRPS), goes to the municipality in a
// lote (EnviarLoteRPS), is queried while the lote waits (ConsultaLoteRPS) and can be
// cancelled (CancelarNFSe); the outcome is written to the row, the company's counters and
// the order, receivable and schedule rows that point at it. The ERP shows it (its Qt screen
// lives in app/qt); the monitor creates it unshown and calls LerConfiguracao and
// ConsultaLoteRPS(false), reading the triple retCod / retTitulo / retMsg.
//
// Unshown, no modal box is raised: every message goes to the triple and to OnLog. Every
// value from the dialog or an answer reaches SQL as a bound parameter, and one answer's
// updates share one transaction. Printing, the PDF and the mail go through the printed form
// linked to the component (RUViNFSe1().SetDANFSE); without one they fail with the
// component's "Componente DANFSE não associado.". Main thread only.
//
// Every send, query and cancellation goes through the send journal (envio_nota.h) on the
// row: it is claimed first (a row another process holds answers -1 with "Nota de serviço
// <n> está sendo enviada por outro processo (...)" and is left alone) and read again. Before
// the lote's first byte goes out, the row holds its RPS number (nota), lote (loterps,
// nfe_recibo), the exact signed RPS (nfe_xml) and the journal's mark, and the company's lote
// counter has moved on. How a lote send ends, by what the municipality answered
// (ClassificaRespostaNFSe):
//   NFS-e issued             0, "F" with the number, verification code (chave_nfe), the
//                            receipt's protocol and the NFS-e XML, mark off; the order,
//                            receivable and schedule get the number
//   lote received, waiting   -1 from the query that follows, "A" with the lote as receipt
//                            and status code, the protocol, mark on
//   "RPS já informado" (E10) the query by RPS settles it (the municipality holds the RPS)
//   refused                  -1 with the municipality's messages, "A" without receipt or
//                            protocol, nfe_motivo the messages, nfe_xml as before the send,
//                            mark off; the same RPS number goes in the next attempt
//   no usable answer         -1, "A" with what was written ahead, mark on
// A row whose mark is on went to the municipality with its fate unknown: the next send or
// query (the monitor's duty included) asks first by the RPS (ConsultarNfsePorRps) and
// records what is there; an RPS not found there is asked about by its lote's protocol when
// one came back (ConsultarLoteRps: still waiting, refused, or issued meanwhile), and an RPS
// the municipality knows in neither way goes again as it was stored, under its lote and RPS
// number (the component keeps the stored signature). A stored RPS that is missing or does
// not load stops the row ("XML armazenado da nota de serviço <n> ausente|inválido: ...")
// and is never rebuilt. A cancellation is written ahead into envio_evento; one pending is
// settled by the query by RPS before another goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "emission/conta_email_nota.h"
#include "emission/enviar_dfe.h"
#include "emission/nota_fiscal_entrega.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/timer.h"

namespace nfse_legacy {
class TRUViNFSe;
}

namespace printing {
class TRUViNFSeDANFSeRL;
}

namespace emission::mt {
struct TRotaMT;
}

namespace emission {

class TForm_EnviarNotaServico;

// A certificate of the folder store that the operator may pick.
struct TCertificadoPasta {
  std::string NumeroSerie;
  std::string Titular;
  rtl::TDateTime Vencimento = 0;
};

// The parts of the dialog a screen supplies; the defaults are a process without one.
class IComplementosNotaServico {
public:
  virtual ~IComplementosNotaServico() = default;
  // Runs the dialog as a modal window until it closes (FormShow before it is painted,
  // FormActivate once shown, Timer1) and returns true; false when there is no screen.
  virtual bool MostraModal(TForm_EnviarNotaServico& form);
  // The operator's pick among `lista`; false when none was picked.
  virtual bool SelecionaCertificado(const std::vector<TCertificadoPasta>& lista,
                                    std::string& numeroSerie);
  // Yes/No question; false without a screen.
  virtual bool Pergunta(const std::string& texto, const std::string& titulo);
  // The cancellation code the operator types; false when cancelled.
  virtual bool PedeCodigoCancelamento(std::string& codigo);
  // The file the operator picks (`filtro` as "name|pattern|name|pattern..."), starting in
  // `pasta`; "" when none (always without a screen).
  virtual std::string SelecionaArquivo(const std::string& titulo, const std::string& padrao,
                                       const std::string& filtro, const std::string& pasta);
  // The folder the operator picks, starting in `inicial`; "" when none.
  virtual std::string SelecionaPasta(const std::string& inicial);
  // Shows the accountant-export panel (pperiodo) over the dialog; false without a screen.
  virtual bool MostraExportacao(TForm_EnviarNotaServico& form);
  // The client the operator picks in the client screen; 0 when none.
  virtual int PesquisaCliente();
};

class TForm_EnviarNotaServico {
public:
  // `pastaPrograma`: the folder of ERP.INI, with a trailing '/'; XML and PDF go to its
  // "NFSE/" folder.
  explicit TForm_EnviarNotaServico(std::string pastaPrograma,
                                   IComplementosNotaServico* complementos = nullptr);
  ~TForm_EnviarNotaServico();
  TForm_EnviarNotaServico(const TForm_EnviarNotaServico&) = delete;
  TForm_EnviarNotaServico& operator=(const TForm_EnviarNotaServico&) = delete;

  // --- The caller's contract ---
  std::string notas_receber;
  int movimento = 0;
  bool consultando = false;
  bool enviardireto = false;
  bool vaiimprimir = true;
  std::string numeroLote;
  int retCod = 0;
  std::string retTitulo;
  std::string retMsg;
  int Tag = 0;
  // Whether a user sees the dialog: only then are messages shown in boxes.
  bool Exibido = false;
  // Log lines of the dialog (the monitor's log when unshown).
  std::function<void(const std::string&)> OnLog;

  // --- What the screen shows ---
  std::string codigo = "0";  // the note's code, as the edit holds it
  std::string numero;        // the NFS-e number edit
  std::string Label40, lerronota;
  std::string MemoResp, memoRespWS;
  std::string edtNumSerie, lblSchemas;
  rtl::TDateTime vencimento = 0;
  std::string cbAmbiente = "Teste";  // "Producao" or "Teste"
  std::string cbDanfe = "Paisagem";
  std::string cbFormaEmissao = "Normal on-line";
  std::string timeout = "5000";
  // The tab "Email": the company's mail account, and the SMTP account made of it.
  TContaEmailNota email;
  TContaEmail ZORiDudi1;
  // The fixed route of MT (ERP.INI [NFSeMT] Host, Porta, Esquema) and its exchanges.
  std::string hostMT;
  int portaMT = 8080;
  std::string esquemaMT = "http";
  std::string MemoLog;
  // Milliseconds between the route's lote queries.
  int intervaloConsultaMT = 2000;
  // The pauses of the e-mail panel (milliseconds); by default window messages run and the
  // thread sleeps.
  std::function<void(int)> Espera;
  // The send dialog's complements for the notes of NFSEX "S" (print and mail handed over);
  // null: its defaults.
  // The accountant export of NFSEX "S" reads the notes with its NFS-e component when it is
  // a TComplementosNFSe (emission/acoes_nfse.h), else with one of its own.
  IComplementosEnviarDFe* ComplementosDFe = nullptr;
  // "Gerar XML NFSe" of NFSEX "S": the send dialog, unshown, builds the current note's DPS or
  // RPS (action "gerarXML") and the file it saved ("<InfID.ID>-NFs.xml" in its component's
  // save folder) fills MemoResp. False, with the dialog's answer in `motivo`, when no file
  // came of it.
  bool GeraXMLNFSeX(std::string& motivo);

  // The e-mail panel (painelemail): shown while a mail goes out.
  bool painelemailVisivel = false;
  std::string Label12, lerro;

  // The accountant-export panel (pperiodo).
  enum TFiltroCanceladas { fcTodas = 0, fcMenosCanceladas = 1, fcSomenteCanceladas = 2 };
  bool pperiodoVisivel = false;
  std::string diretorio;
  rtl::TDateTime data1 = 0, data2 = 0;
  int cliente = 0;
  std::string nomeclie;
  bool CheckBox2 = false;  // "Exportar PDF notas"
  TFiltroCanceladas filtroCanceladas = fcTodas;
  // What the last export wrote (XML and PDF files, full paths).
  std::vector<std::string> ArquivosExportados;

  // The note-data group of the tab "Certificado".
  std::string chave, lserie = "Série: ", lnome, ldata, lvalor, lsituacao;
  // "Consultar por RPS" and "Gerar XML NFSe" are offered to the ERP's callers (Tag 2).
  bool ConsultarHabilitado = true;
  bool GerarXMLHabilitado = true;
  // Its tick closes the dialog; a direct send or query switches it on (2 s).
  ui::TTimer Timer1;

  nfse_legacy::TRUViNFSe& RUViNFSe1() { return *nfse_; }
  IComplementosNotaServico& Complementos() const { return *complementos_; }

  // --- Life cycle ---
  void FormShow();
  // Once: the query when `consultando`, else the send when `enviardireto`.
  void FormActivate();
  // The screen's window, else FormShow and FormActivate at once.
  void ShowModal();
  void Close();
  bool Fechado() const { return fechado_; }
  std::function<void()> OnClose;
  enum TPagina { pgEnvio = 0, pgConfiguracoes = 1 };
  // A tab change to `nova`; the configuration needs a technical user, the maker's own
  // database or the technical-user release.
  bool PagevisualChanging(int nova);

  // --- Actions of the screen ---
  // "Localizar": the service note numbered as the `numero` edit becomes the current one.
  void Button2Click();
  // The certificate pick from the folder of PFX files (ERP.INI [Certificado] Pasta).
  void sbtnGetCertClick();
  // "Salvar Configurações": saved, then read again.
  void btnSalvarConfigClick();
  // "Gerar XML NFSe": the RPS of the note written and shown, and stored on the row when the
  // operator agrees.
  void btnGerarXMLNFeClick();
  // "Cancelamento NFs por XML" with the code the operator types.
  void btnCancNFClick();
  // "Enviar XML por Email": the note's NFS-e XML and PDF to the accountant, the sender's copy
  // and the client's addresses; the outcome in Label12 / lerro and MemoResp. A client
  // without an address gets nothing sent, and a note rebuilt with a wrong item total is not
  // mailed.
  void btnenviaemailClick();
  // "Gerar XML Contabilidade": the export panel (shown by the screen, else only flagged).
  void Button6Click();
  // "Gerar": the export of the period's notes (or of notas_receber) into `diretorio`: one
  // "<InfID.ID>-NFe.xml" per note with stored XML (names of letters, digits and "-"; a
  // repeated one gets "-2", "-3"), and its DANFSe PDF with CheckBox2. Stops at the first
  // failing note. Asks first when the dialog is shown.
  void Button4Click();
  // "Cancelar": the folder saved to ERP.INI [Geral] DiretorioXMLContador, the panel hidden.
  void Button5Click();
  // The client code's name into nomeclie; "F5" puts the picked client's code first.
  void clienteExit();
  void Button7Click();
  // "Visualizar XML Gravada": the stored XML into MemoResp.
  void Button3Click();
  int Empresa() const { return _empresa; }

  // Loads the company settings of the current note (or of the session's company) into the
  // component: certificate, ERP.INI, folders, issuer, environment, municipality. An unknown
  // Ambiente text refuses: "Ambiente inválido em ERP.INI: <text>".
  void LerConfiguracao();
  // Writes the dialog's settings back to ERP.INI; "" when saved, else what failed.
  std::string GravarConfiguracao();

  // The RPS of the current note in the component's notes list; false when the row is
  // missing or has no nature. A wrong item total refuses with a clear message and leaves
  // _abortado set.
  bool MontaRPS();
  bool Abortado() const { return _abortado; }

  // "Enviar Lote RPS": the note's RPS in a lote of one, by the company's send method.
  void EnviarLoteRPS();
  // The query of the current note (its stored RPS, else one built from the row).
  void ConsultaLoteRPS(bool exibirTela);
  // "Cancelamento NFs por XML" with the code the user typed; false when not cancelled.
  bool CancelarNFSe(const std::string& codigoCancelamento);
  // The fixed route of MT: the RPS text in the municipality's document, sent as a lote of
  // number numeroLote (drawn by PrepararRpsMT); true when an answer came. ConsultaLoteMT
  // queries that lote and gives the content of its first Mensagem.
  bool EnviaLoteMT(const std::string& rps);
  std::string ConsultaLoteMT();
  // "Consultar erros": the lote query by the row's receipt and protocol.
  void ConsultarErros();
  // "Imprimir DANFSe" (btnImprimirClick): the stored NFS-e, else one the operator picks,
  // through the linked printed form.
  void ImprimirDANFSe();
  // The two counters of the tab "Nota" for the session's company; "Salvar alterações"
  // takes whole numbers only ("Informe números inteiros" otherwise).
  void LerNumeracao(std::string& proximoRps, std::string& loteServico);
  void SalvarNumeracao(const std::string& proximoRps, const std::string& loteServico);

private:
  void Avisar(const std::string& texto);
  void Log(const std::string& texto);
  std::string MontaRPSItens(bool& abortado);
  // The "waiting" values: status stays "A", the lote in loterps / nfe_recibo /
  // nfe_codstatus, the signed RPS in nfe_xml.
  void GravarAguardando(int codigoNota, const std::string& lote, const std::string& protocolo,
                        const std::string& rps, const std::string& xml);
  std::string SalvarRps();
  std::string PrepararRpsMT();
  // --- The send journal ---
  // The lote with the RPS of the notes list transmitted by the company's send method and
  // its answer recorded; true when the NFS-e came back and is recorded. `armazenado` is the
  // stored signed RPS of a resend (loaded, the component's signature kept), empty for a
  // fresh send (the component signs).
  bool TransmiteLote(int codigoNota, const std::string& lote, const std::string& rps,
                     const std::string& armazenado);
  // The row whose lote went out without its answer: the query by RPS, then the lote's by
  // its protocol, and a resend of the stored RPS when the municipality knows neither.
  bool RecuperaLote(int codigoNota, bool exibirTela);
  // The query by RPS of the first RPS of the notes list, the NFS-e recorded (with the
  // pending cancellations when it came back cancelled); true then. Otherwise `falha` gets
  // the failure or the municipality's messages and `desconhecida` whether the RPS is
  // unknown there.
  bool ConsultaPorRps(int codigoNota, bool exibirTela, std::string& falha, bool& desconhecida);
  // The fixed route of MT through the journal; `lotePendente` the lote of a row sent
  // without its answer, only queried.
  bool EnviarLoteMT(int codigoNota, const std::string& lotePendente, const std::string& rps);
  void ConsultaLoteRPSReservada(bool exibirTela);
  // The cancellations of the row sent without a recorded answer, settled by the query by
  // RPS; true when the municipality holds the NFS-e cancelled (and the row now says so).
  bool ResolveCancelamentosPendentes(int codigoNota);
  void Falha(const std::string& titulo, const std::string& mensagem);
  mt::TRotaMT RotaMT() const;
  // A tag's value, with the notice "Não foi encontrado o parâmetro: <tag>" when absent.
  std::string ValorTagMT(const std::string& xml, const std::string& tag);
  void Pausa(int ms);
  std::string PastaSalvar() const;
  // The NFS-e of the current note into the notes list for the mail; false (lerro set) when
  // there is none to send.
  bool CarregaNotaEmail(std::string& arquivoXml, std::string& arquivoPdf);
  void ExportaNota(int codigoNota, const std::string& xml, const std::string& pasta);
  // An empty folder becomes ERP.INI [Geral] DiretorioXMLContador.
  void LerDiretorioContador();

  std::string pastaPrograma_;
  std::unique_ptr<IComplementosNotaServico> padrao_;
  IComplementosNotaServico* complementos_;
  bool passou_ = false;
  bool fechado_ = false;
  std::unique_ptr<nfse_legacy::TRUViNFSe> nfse_;
  // The dialog's own banded DANFSe, linked to nfse_ (a caller may link another).
  std::unique_ptr<printing::TRUViNFSeDANFSeRL> danfse_;
  int _empresa = 0;
  bool _abortado = false;
  std::string uf_;
  std::string cidcod_;
  int metodoEnvio_ = 0;
};

// The hand-over of a service note to its send road, by the company switch NFSEX: "N" the
// dialog above (Tag 2, shown modally when `complementos` has a screen, else run headless:
// FormShow and FormActivate), anything else the send dialog of emission/enviar_dfe.h with
// model "NFSE" on the same program folder. `naomostratela` sends (or queries) at once and
// closes; CADNFE._cod_nota becomes `codigo`. The road's answer triple comes back: the dialog
// above answers retCod 0 and no message when its action ran (a silent abort of it passes
// out); a send of the send dialog that ended without an answer comes back as -1.
RespostaEnvioDFe enviaNotaServico(int movimento, const std::string& codigo, bool naomostratela,
                                  bool imprimir, const std::string& pastaPrograma,
                                  IComplementosNotaServico* complementos = nullptr,
                                  IComplementosEnviarDFe* complementosDFe = nullptr);
RespostaEnvioDFe consultaNotaServico(int movimento, const std::string& codigo,
                                     bool naomostratela, const std::string& pastaPrograma,
                                     IComplementosNotaServico* complementos = nullptr,
                                     IComplementosEnviarDFe* complementosDFe = nullptr);

// The two functions above as the invoice generator's send road (TNotaFiscal::
// SetEntregaServico), on one program folder and the screens' complements (null: headless).
// Not owned; they must outlive it.
class TEntregaNotaServico : public IEntregaNotaServico {
public:
  explicit TEntregaNotaServico(std::string pastaPrograma,
                               IComplementosNotaServico* complementos = nullptr,
                               IComplementosEnviarDFe* complementosDFe = nullptr)
      : pastaPrograma_(std::move(pastaPrograma)),
        complementos_(complementos),
        complementosDFe_(complementosDFe) {}

  RespostaEnvioDFe Envia(int movimento, const std::string& codigo, bool naomostratela,
                         bool imprimir) override;
  RespostaEnvioDFe Consulta(int movimento, const std::string& codigo,
                            bool naomostratela) override;

private:
  std::string pastaPrograma_;
  IComplementosNotaServico* complementos_;
  IComplementosEnviarDFe* complementosDFe_;
};

// What an answer of the municipality about a lote or an RPS says of the note sent.
enum class TDesfechoNFSe {
  Emitida,      // the NFS-e came back
  Cancelada,    // the NFS-e came back cancelled
  Aguardando,   // the lote was received and waits to be processed
  Duplicada,    // the RPS was informed before: the municipality holds it
  Desconhecida, // neither the RPS nor the lote is known there
  Recusada,     // refused: nothing of it is held there
  SemResposta,  // nothing usable came back
};
struct TRespostaMunicipio {
  bool respondeu = false;  // an answer was read (its body not empty)
  std::string numero;      // the NFS-e number that came back
  bool cancelada = false;
  std::string protocolo;   // the lote's receipt protocol, from this or an earlier answer
  std::vector<std::pair<std::string, std::string>> mensagens;  // code, text
};
// In this order: nothing read is SemResposta (Aguardando when the lote's protocol came
// before); a number Emitida or Cancelada; a message "RPS já informado" (E10) Duplicada, one
// "aguardando processamento" Aguardando, one of an RPS or protocol not found (E92, E86, "não
// encontrad", "inexistente") Desconhecida, any other Recusada; no message Aguardando with a
// protocol, else SemResposta. Texts are compared in capitals, with or without accents.
TDesfechoNFSe ClassificaRespostaNFSe(const TRespostaMunicipio& r);

// The monitor's asynchronous NFS-e duty, for one pending note: the dialog unshown on note
// `codigoNota`, LerConfiguracao, ConsultaLoteRPS(false); the triple comes back (retCod 0 and
// empty texts when the query ran). Any failure of the set-up comes back as the triple too.
struct TRespostaNotaServico {
  int retCod = 0;
  std::string retTitulo;
  std::string retMsg;
};
TRespostaNotaServico ConsultaNotaServicoPendente(
    int codigoNota, const std::string& pastaPrograma,
    const std::function<void(nfse_legacy::TRUViNFSe&)>& ajustar = {},
    const std::function<void(const std::string&)>& log = {});

}  // namespace emission
