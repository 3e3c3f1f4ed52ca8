// TNotaFiscal: the invoice generator. One object serves one job: created for a company (and,
// when asked, for a note-server database), it turns ERP movements into the invoice rows nota,
// items_nota, parcelas_nota and baixas_nota (registro_nota.h) with every item's taxes, writes
// the back-references into the movements, and is released.
//
// A generation runs in one transaction on the invoice connection (the note server's, else
// the ERP's) and, with a note server, one on the ERP connection for the back-references:
// on any failure both are rolled back and none of its rows remain. Without `aviso` (or
// `abretela`) nothing is shown: refusals and failures go into the caller's message text and
// OnLog. Lists of movement codes reach SQL only as validated integer lists; every other
// value is bound.
//
// Main thread only: it uses the central data module (TCad, dados.h), its connections and
// its `parametros` row of the current company, so two generators must not run at once.
#pragma once

#include <functional>
#include <string>

#include "emission/editor_nota.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"

namespace emission {

class IEntregaNotaServico;
struct RespostaEnvioDFe;

// A refusal or failure of a generation, with the system's message.
class ENotaFiscal : public rtl::Exception {
 public:
  using Exception::Exception;
};

// Whether an item's ICMS counts in the note's ICMS totals: false only for a Simples Nacional
// company (`tipoempresa` 0) and `situa_tribut` "10", "60", "70", "201", "202", "203" or "500".
bool SomaICMSNaNota(const std::string& situa_tribut, int tipoempresa);

class TNotaFiscal {
 public:
  // For company `mult_empresa` (the logged-in one when below 1), invoices in the ERP
  // database. With `servidor` above 0, the `servidores` row of that code names the note
  // server (and its company, when not 0): a row whose host equals the ERP connection's and
  // whose database equals it in any letter case means the ERP database itself (`servidor`
  // becomes 0); otherwise TCad::servidornota is connected to it, and a failure raises
  // ENotaFiscal "Erro ao conectar no banco de dados do servidor : " + host + " banco: " +
  // database. `cpfcnpj` becomes nota.cpf_cliente; `obsnota` travels to the send dialogs.
  TNotaFiscal(int movimento, int servidor, const std::string& cpfcnpj, const std::string& obsnota,
              int mult_empresa);
  ~TNotaFiscal();
  TNotaFiscal(const TNotaFiscal&) = delete;
  TNotaFiscal& operator=(const TNotaFiscal&) = delete;

  void setReimpressao(bool value) { reimpressao = value; }
  void setNumeroNota(const std::string& numero, const std::string& tiponota) {
    numeronota = numero;
    tipo = tiponota;
  }
  void setCodigoNota(int value) { codigo = value; }
  // Prints nothing: the printouts went to the DANFE. Kind 4 (a counter sale's receipt) still
  // answers as it always has, "ENTROU" and then "Movimento não selecionado!", since the
  // object never holds a sale of its own; the other kinds do nothing.
  void ImprimeNotaFiscal(int tipo);
  // Put in front of every generated note's dadosadicionais.
  void setDadosAdicionais(const std::string& dados) { _dadosadicionais = dados; }
  // The editor and natures dialog of interactive runs; nullptr restores the default, which
  // opens nothing. Not owned.
  void SetEditor(IEditorNota* editor) { editor_ = editor ? editor : &semEditor_; }
  // The send road of the service notes (nota_fiscal_entrega.h); not owned. Without one,
  // enviaNotaServico and consultaNotaServico refuse.
  void SetEntregaServico(IEntregaNotaServico* entrega) { entrega_ = entrega; }

  // Makes one invoice of kind `tipomovimento` ("PEDIDO", "COMPRA", "ORDEM SERVICO",
  // "CT_RECEBER", "ITEMS_ATENDIMENTO", "PROD MATERIA", "PROD ACABADO", "VENDA EQUIPAMENTO",
  // "TRANSFERENCIA") from the movements `codigo` (one code or several joined by commas; a
  // counter sale takes one) and returns its nota.codigo, or 0 when none was made. `msg` is
  // cleared first. Nothing to invoice: 0, and without `aviso` "\r\r Nenhum produto
  // localizado! Verifique! " in `msg`. A note class above 5: 0 and "Este tipo de nota não
  // pode ser gerado!" (a dialog with `aviso`, else "\r\r " + it in `msg`). Any failure: the
  // rows are rolled back, 0, and the message in a dialog with `aviso`, else "\r\rErro ao
  // gerar nota " + code (empty before the row existed) + " erro: " + message in `msg`.
  // `movimento_principal` is the receivable that a "CT_RECEBER" invoice stands for;
  // `multipla` gathers several movements under the default condition and one instalment,
  // for different customers (`clientes_dif`) under the terminal customer; `pedidoAberto`
  // gives an unpaid order one cash payment; `remessa` is not used. With `aviso` the editor
  // opens on the new invoice after the commit.
  int GeraNota(const std::string& tipomovimento, const std::string& codigo,
               const std::string& movimento_principal, std::string& msg, bool multipla, bool aviso,
               bool mostra_cancelar, bool pedidoAberto, bool clientes_dif, bool remessa);

  // One service note (tipo 1) from the service items of the orders `codigo` and/or the
  // receivables `contas` (restricted to kind `tipo` when given), in one transaction on the
  // ERP connection; returns its code, 0 when neither list has anything. `tipomovimento`
  // "CT_RECEBER" makes `movimentoprincipal` the note's movement. `clie_nota` above 0
  // replaces the order's customer. Failure: rolled back; with `abretela` the message is
  // shown and the result is 0, otherwise ENotaFiscal with the message is raised. With
  // `abretela` the editor opens on the new note.
  int GeraNotaServico(const std::string& tipomovimento, const std::string& movimentoprincipal,
                      const std::string& tipo, const std::string& codigo, const std::string& contas,
                      bool multipla, bool abretela, bool mostra_cancelar, int clie_nota);
  // An item-less service note from the `agenda` row `codigo` (nothing when empty), with
  // agenda.cod_nota set, in one transaction; returns its code. With `abretela` the outcome
  // is shown and the editor opens; without, a failure raises ENotaFiscal.
  int GeraNotaServicoAgenda(const std::string& codigo, bool abretela);

  // Hands the service note `codigo` (of movement `movimento`) to its send road, with CADNFE's
  // current note made `codigo`: the send dialog with model "NFSE", or the service-note dialog
  // when the company's NFSEX is "N". `naomostratela` 1 runs it at once with no screen. The
  // road's answer comes back (NotaServicoEntregue tells whether the note went out); without
  // a road set, ENotaFiscal "... não disponível ..." is raised.
  RespostaEnvioDFe enviaNotaServico(int movimento, const std::string& codigo, bool imprimir,
                                    int naomostratela);
  // The same hand-over for a query of the note.
  RespostaEnvioDFe consultaNotaServico(int movimento, const std::string& codigo,
                                       int naomostratela);

  // Recalculates the current row of `qitensnota` (in insert or edit state; the caller posts)
  // of the note `qnota` by the item's stored rates and legacy situation code, writing its
  // values, freight share and, on incoming notes, resale price and unit cost; `pauta` takes
  // the item's. `kit` and `suframa` are not used. db::EDatabaseError on a database failure.
  void RecalculaItem(db::TDataSet& qnota, db::TDataSet& qitensnota,
                     const std::string& tipomovimento, bool kit, bool suframa);
  // Sums every item of `qitensnota` into the note row (edited and posted), then shares the
  // note's freight among the items (each edited and posted), the last one taking the cents
  // that the rounding left over; no freight sharing for "ITEMS_ATENDIMENTO".
  void TotalizaItensNota(db::TDataSet& qnota, db::TDataSet& qitensnota,
                         const std::string& tipomovimento);
  // The older totals of the service notes: the items' stored freight shares are summed and
  // the last one corrected to the note's freight before the note row is written.
  void Totaliza(db::TDataSet& qnota, db::TDataSet& qitensnota);
  // Shares the freight of the stored note `nota` among its stored items, without the
  // correction of the last one.
  void RecalculaFreteitem(int nota);

  // The legacy lookup by fiscal group (config_tributo_nota): leaves the rates and codes of
  // the first row for the product's group and the customer's state, any group for that
  // state, the group for every state, any group for every state, in the fields below, and
  // merges the row's message into obs_item. Raises ENotaFiscal: "Atenção! UF não
  // configurado no cliente " + code + " - " + fantasia + "!"; "Atenção! Grupo fiscal não
  // configurado no produto " + code + "!"; "Configuração tributária não encontrada!" with
  // the group, state and product when no row matches; "A tabela de aliquota do ISS não
  // está preenchida para " + mm/yyyy + ". Favor preencher para poder continuar!".
  void CarregaTributacaoGrupoFiscal(const std::string& cliente, const std::string& produto,
                                    const std::string& naoUsado, const std::string& servico,
                                    const std::string& cfop_cliente, const std::string& grupofiscal,
                                    const std::string& produzido, const std::string& bonificado,
                                    double aliquotaiss, int tipo);

  // Every message of a run without dialogs, as it is added to the caller's text.
  std::function<void(const std::string&)> OnLog;

  // --- State, as the operations leave it ---
  int servidor = 0;  // note server (servidores.codigo); 0: the ERP database
  int codigo = 0;
  int movimento_ecf = 0;
  int movimento = 0;
  std::string _cpfcnpj, _obsnota;
  std::string numeronota, tipo;
  std::string _dadosadicionais;
  bool reimpressao = false;
  bool _desmembra_composto = false;  // DESMEMBRA_COMPOSTO_NOTA "S": kits split
  bool _diminui_icms = false;        // DIMINUI_ICMS_BASE_PIS_COFINS "S"
  std::string _host, _banco, _porta;
  int _empresa = 0;  // company of the generated rows
  // Tax settings of the current item as CarregaTributacaoGrupoFiscal leaves them; `pauta`
  // as RecalculaItem leaves it.
  std::string simples;
  double iss = 0, icms = 0, basepiscofins = 0, ipi = 0, icmsst = 0, margem = 0, reducao = 0,
         pauta = 0, pis = 0, cofins = 0, aliquotainternaprod = 0, reducaomargem = 0,
         diferimento = 0, csll = 0, fcp = 0, fcpst = 0, fcpstret = 0, _dif = 0;
  int cfop = 0, st_icms = 0, st_cofins = 0, st_pis = 0, st_ipi = 0, tabelabeneficiofiscal = 0;
  std::string naosomaipibasecalculo, origem_mercadoria;
  std::string obs_item;  // tax messages gathered for the note being built

 private:
  struct TGeracao;

  // Whether the note-server connection reaches the same server as the ERP's (by
  // @@server_uuid, else by host name).
  bool MesmoServidorBanco();
  void AdicionaMensagemObs(const std::string& mensagem);
  // The connection of the invoice rows: the note server's, else the ERP's.
  db::TConnection& ConexaoNota();
  // `texto` appended to `msg` as a new paragraph ("\r\r" first) and sent to OnLog.
  void Informa(std::string& msg, const std::string& texto);

  // The stages of GeraNota.
  bool AbreMovimento(TGeracao& g);
  void CopiaCadastrosServidor(TGeracao& g);
  void AbreLinhas(TGeracao& g);
  void GravaCabecalho(TGeracao& g);
  void GravaItens(TGeracao& g);
  void AjustaUltimoItem(TGeracao& g);
  void GravaParcelas(TGeracao& g);
  void GravaReferencias(TGeracao& g);

  IEditorNota semEditor_;
  IEditorNota* editor_ = &semEditor_;
  IEntregaNotaServico* entrega_ = nullptr;
  db::TQuery qparametros_;  // `parametros` of _empresa
  db::TQuery qproduto_;     // the product of the last recalculated item
};

}  // namespace emission
