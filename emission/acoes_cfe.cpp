#include "emission/acoes_cfe.h"

#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "common/atividade.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "emission/envia_nfce_internal.h"
#include "emission/envio_nota.h"
#include "emission/gera_nfce.h"
#include "emission/grupos_nfe.h"
#include "emission/sat_cfe_ruvisat.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using common::CADNFE;
constexpr const char* kCRAcoesCfe = "\r";

std::string TextoAcoesCfe(const db::TDataSet& d, const char* campo) {
  const db::TField* f = d.Active() ? d.FindField(campo) : nullptr;
  return f ? f->AsString() : std::string();
}
int InteiroAcoesCfe(const db::TDataSet& d, const char* campo, int padrao = 0) {
  return rtl::StrToIntDef(rtl::Trim(TextoAcoesCfe(d, campo)), padrao);
}
rtl::Currency ValorAcoesCfe(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsCurrency();
}
void ProcessaAcoesCfe() { ui::Ui().ProcessMessages(); }

int CodigoNotaAcoesCfe() { return rtl::StrToIntDef(rtl::Trim(CADNFE()._cod_nota), 0); }

void ReabreParametros(int empresa) {
  for (db::TQuery* q : {&CADNFE().qparametros, &CADNFE().qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(empresa);
    q->Open();
  }
}

int EmpresaDaNota() {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select empresa from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(CodigoNotaAcoesCfe());
  q.Open();
  return q.IsEmpty() ? common::Cad()._empresa : q.FieldByName("empresa").AsInteger();
}

// The receipt printer's model by its name in ERP.INI; -1 for a name that names none.
int ModeloImpressora(const std::string& nome) {
  static constexpr struct {
    const char* nome;
    posprinter::TPosPrinterModelo modelo;
  } kModelos[] = {{"EPSON", posprinter::ppEscPosEpson},   {"EPSON P2", posprinter::ppEscEpsonP2},
                  {"BEMATECH", posprinter::ppEscBematech}, {"DARUMA", posprinter::ppEscDaruma},
                  {"VOX", posprinter::ppEscVox},           {"DIEBOLD", posprinter::ppEscDiebold},
                  {"CUSTOM", posprinter::ppCustomPos},     {"STAR", posprinter::ppEscPosStar},
                  {"ZJIANG", posprinter::ppEscZJiang},     {"GPRINTER", posprinter::ppEscGPrinter},
                  {"DATECS", posprinter::ppEscDatecs}};
  for (const auto& m : kModelos)
    if (nome == m.nome) return m.modelo;
  return -1;
}

// A device or file path, or a host:port, is a port already; anything else a print queue.
std::string PortaImpressora(const std::string& caixa) {
  const std::string c = rtl::Trim(caixa);
  if (c.empty()) return "";
  if (c[0] == '/' || c.rfind("RAW:", 0) == 0) return c;
  const std::size_t p = c.rfind(':');
  if (p != std::string::npos && p + 1 < c.size() &&
      rtl::OnlyNumber(c.substr(p + 1)) == c.substr(p + 1))
    return c;
  return "RAW:" + c;
}

// A configuration failure: shown, answered -2, the action abandoned.
bool ConfiguraEInicializa(TForm_EnviarDFe& form, ISATCFe& sat, RespostaEnvioDFe* r) {
  try {
    ConfiguraSAT(form, sat);
    sat.SetInicializado(true);
    return true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    if (r) r->retCod = kRetRecusada;
    common::CaixaMensagem(std::string("Não foi possível carregar as configurações. ") + kCRAcoesCfe + kCRAcoesCfe + e.what(),
                          form.Caption, ui::mtError);
    return false;
  }
}

struct TDesInicializa {
  ISATCFe& sat;
  ~TDesInicializa() {
    try {
      sat.SetInicializado(false);
    } catch (const std::exception&) {
      // Releasing the library never hides the action's own answer.
    }
  }
};

std::string CincoLinhas(const sat::TRUViSATResposta& a) {
  return "Cód. SEFAZ: " + std::to_string(a.codigoSEFAZ) + kCRAcoesCfe + "Data Envio: " +
         rtl::FormatDateTime("dd/mm/yyyy", rtl::Now(), rtl::TFormatSettings::Brazil()) + kCRAcoesCfe +
         "Cód. SAT:   " + std::to_string(a.codigoDeRetorno) + kCRAcoesCfe + "Mensagem:   " + a.mensagemRetorno +
         kCRAcoesCfe + "Nº Sessão:  " + std::to_string(a.numeroSessao);
}

dfe::TCSTIcms CstDoCodigo(int codigo, dfe::TCSTIcms atual) {
  switch (codigo) {
    case 0: return dfe::cst00;
    case 2: return dfe::cst40;
    case 3: return dfe::cst10;
    case 4: return dfe::cst41;
    case 5: return dfe::cst20;
    case 6: return dfe::cst50;
    case 7: return dfe::cst51;
    case 8: return dfe::cst30;
    case 9: return dfe::cst60;
    case 10: return dfe::cst70;
    case 11: return dfe::cst90;
    case 22: return dfe::cstPart10;
    case 23: return dfe::cstRep41;
    case 24: return dfe::cstRep60;
    case 25: return dfe::cstPart90;
    case 26: return dfe::cstICMSOutraUF;
    default: return atual;
  }
}

// The CPF/CNPJ and observation asked of the operator for an anonymous sale.
void PerguntaConsumidorCFe(sat::TCFe& c, int codigoNota, const std::string& dadosAdicionais) {
  std::string documento, observacao;
  std::string prompt = "CPF ou CNPJ do consumidor:";
  for (;;) {
    if (!ui::Ui().InputQuery("Informar CPF / Observação", prompt, documento)) {
      documento.clear();
      break;
    }
    const std::string d = rtl::OnlyNumber(documento);
    if (d.empty() || dfe::CNPJouCPFValido(d)) break;
    prompt = "CPF/CNPJ inválido. Informe o CPF ou CNPJ do consumidor:";
  }
  if (!ui::Ui().InputQuery("Informar CPF / Observação", "Observação:", observacao)) observacao.clear();
  observacao = rtl::Trim(observacao);
  c.Dest.CNPJCPF = rtl::OnlyNumber(documento);
  c.Dest.xNome = "Consumidor final";
  common::TParametrosSQL p = {{"cpf", rtl::OnlyNumber(documento)}, {"codigo", codigoNota}};
  std::string sql = "update nota set cpf_cliente = :cpf";
  if (!observacao.empty()) {
    c.InfAdic.infCpl += " " + observacao;
    sql += ", dadosadicionais = :dados";
    p.push_back({"dados", dadosAdicionais.empty() ? observacao : dadosAdicionais + " " + observacao});
  }
  common::ExecutaSQL(sql + " where codigo = :codigo", "E", p);
}

}  // namespace

// --- Configuration ---------------------------------------------------------------------------

void ConfiguraSAT(TForm_EnviarDFe& form, ISATCFe& sat) {
  ReabreParametros(EmpresaDaNota());
  const db::TQuery& par = CADNFE().qparametros;
  const db::TQuery& parNota = CADNFE().qparametros_nota;
  rtl::TMemIniFile ini(form.PastaPrograma + "ERP.INI");
  TConfiguracaoSAT c;
  const int modelo = InteiroAcoesCfe(parNota, "sat_modelo");
  c.Modelo = modelo >= 0 && modelo <= 3 ? static_cast<sat::TRUViSATModelo>(modelo) : sat::satNenhum;
  c.ArqLOG = form.PastaPrograma + "log/RUViSAT.log";
  rtl::ForceDirectories(form.PastaPrograma + "log");
  // No library is assumed: the device's own shared object must be named.
  c.NomeDLL = ini.ReadString("SAT", "NOME_DLL", "");
  c.PastaArquivos = form.PastaPrograma;
  const bool homologacao = InteiroAcoesCfe(parNota, "sat_ambiente") == 2;
  c.tpAmb = homologacao ? dfe::taHomologacao : dfe::taProducao;
  c.CodigoAtivacao = homologacao ? ini.ReadString("SAT", "CODIGO_ATIVACAO_HOMOLOGACAO", TextoAcoesCfe(parNota, "sat_codativacao"))
                                 : TextoAcoesCfe(parNota, "sat_codativacao");
  c.SignAC = TextoAcoesCfe(parNota, "sat_chavetravenquist");
  c.numeroCaixa = 1;
  c.ide_CNPJ = homologacao ? "11.111.111/1111-11" : ini.ReadString("SAT", "CNPJ_SOFTWAREHOUSE", "");
  c.emit_CNPJ = homologacao ? "11.111.111/1111-11" : TextoAcoesCfe(par, "cnpj");
  c.emit_IE = homologacao ? "111.111.111.111" : TextoAcoesCfe(par, "insc_estadual");
  c.emit_IM = TextoAcoesCfe(par, "insc_municipal");
  c.emit_cRegTrib = InteiroAcoesCfe(par, "tipoempresa") == 0 ? dfe::RTSimplesNacional : dfe::RTRegimeNormal;
  static constexpr dfe::TRegTribISSQN kIssqn[] = {
      dfe::RTISSNenhum,      dfe::RTISSMicroempresaMunicipal, dfe::RTISSEstimativa,
      dfe::RTISSSociedadeProfissionais, dfe::RTISSCooperativa, dfe::RTISSMEI, dfe::RTISSMEEPP};
  const int issqn = InteiroAcoesCfe(par, "regimetributacaoservico", -1);
  if (issqn >= 0 && issqn <= 6) {
    c.emit_cRegTribISSQN = kIssqn[issqn];
    c.alteraRegTribISSQN = true;
  }
  c.emit_indRatISSQN = InteiroAcoesCfe(par, "rateioiss") == 1 ? dfe::irNao : dfe::irSim;
  c.versaoDadosEnt = 0.07;
  c.Porta = PortaImpressora(ini.ReadString("IMPRESSORAS", "CAIXA", ""));
  c.ModeloImpressora = ModeloImpressora(ini.ReadString("IMPRESSORAS", "TIPOCAIXA", ""));
  c.Velocidade = ini.ReadInteger("NFCE", "VELOCIDADE", 0) == 0 ? 9600 : 115200;
  c.IgnorarTags = ini.ReadBool("NFCE", "TAGSFORMATACAO", false);
  if (c.Modelo == sat::mfe_Integrador_XML) throw rtl::Exception("Integrador MFE não implementado.");
  sat.Configurar(c);
}

void CarregaXMLCFe(TForm_EnviarDFe& form, ISATCFe& sat) {
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select nfe_protocolo, chave_nfe, nfe_xml from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(CodigoNotaAcoesCfe());
  q.Open();
  if (TextoAcoesCfe(q, "nfe_protocolo") == "CONTINGENCIA") return;
  const std::string xml = TextoAcoesCfe(q, "nfe_xml");
  sat.CFe().Clear();
  if (!rtl::Trim(xml).empty()) {
    // Straight from the row: no file named after a stored key.
    sat.CFe().SetXMLString(xml);
    return;
  }
  const std::string arquivo = form.Complementos().SelecionaArquivoXML(sat.PastaEnvio());
  if (!arquivo.empty()) sat.CFe().LoadFromFile(arquivo);
}

// --- Building the sale -----------------------------------------------------------------------

bool GeraCFe(ISATCFe& sat, bool pedecpf, const std::string& cpfcnpj, const std::string& obsnota,
             bool mostraMensagens) {
  common::TCADNFE& m = CADNFE();
  db::TQuery& nota = m.nota;
  auto falha = [&](const std::string& texto) {
    nota.Close();
    if (!mostraMensagens) throw rtl::Exception(texto);
    common::CaixaMensagem(texto, "Cupom Fiscal Eletrônico", ui::mtWarning);
    return false;
  };
  nota.Close();
  nota.Open();
  nota.First();
  if (nota.IsEmpty()) return falha("Atenção! Não foram encontrados registro para a nota " + m._cod_nota);
  const db::TQuery& par = m.qparametros;
  const bool simples = rtl::Trim(TextoAcoesCfe(par, "tipoempresa")) == "0";

  sat.InicializaCFe();
  sat::TCFe& c = sat.CFe();
  c.IdentarXML = true;
  c.TamanhoIdentacao = 3;
  c.RetirarAcentos = false;
  c.ide.numeroCaixa = 1;
  c.ide.cNF = nota.FieldByName("codigo").AsInteger();
  c.InfAdic.infCpl = TextoAcoesCfe(nota, "dadosadicionais") + " " + MontaObsICMSSTNFCe();

  // The recipient.
  const auto entrega = [&](bool completa) {
    if (completa && (rtl::Trim(TextoAcoesCfe(nota, "logradouro")).empty() || rtl::Trim(TextoAcoesCfe(nota, "bairro")).empty() ||
                     rtl::Trim(TextoAcoesCfe(nota, "cidadeclie")).empty()))
      return;
    c.Entrega.xLgr = TextoAcoesCfe(nota, "logradouro");
    c.Entrega.nro = TextoAcoesCfe(nota, "num");
    const std::string complemento = TextoAcoesCfe(nota, "complemento");
    c.Entrega.xCpl = rtl::UTF8Length(complemento) > 40 ? rtl::PadRight(complemento, 40) : complemento;
    c.Entrega.xBairro = TextoAcoesCfe(nota, "bairro");
    c.Entrega.xMun = TextoAcoesCfe(nota, "cidadeclie");
    c.Entrega.UF = TextoAcoesCfe(nota, "ufclie");
  };
  const std::string digitosCliente = rtl::OnlyNumber(TextoAcoesCfe(nota, "cnpj"));
  if (TextoAcoesCfe(nota, "origem").size() >= 6) {
    c.Dest.CNPJCPF = rtl::OnlyNumber(TextoAcoesCfe(nota, "origem"));
    c.Dest.xNome = TextoAcoesCfe(nota, "razao");
    entrega(true);
  } else if (!digitosCliente.empty()) {
    c.Dest.CNPJCPF = digitosCliente;
    c.Dest.xNome = TextoAcoesCfe(nota, "razao");
    entrega(false);
  } else if (!rtl::Trim(TextoAcoesCfe(nota, "cpf_cliente")).empty() || !nota.FieldByName("nfe_codstatus").IsNull() ||
             !rtl::Trim(cpfcnpj).empty() || !pedecpf) {
    c.Dest.CNPJCPF = rtl::OnlyNumber(TextoAcoesCfe(nota, "cpf_cliente"));
    c.Dest.xNome = "Consumidor final";
    if (!obsnota.empty()) c.InfAdic.infCpl += " " + obsnota;
  } else {
    PerguntaConsumidorCFe(c, c.ide.cNF, TextoAcoesCfe(nota, "dadosadicionais"));
  }

  // The items.
  db::TQuery& it = m.itens;
  it.Close();
  it.Open();
  TTributosAproximados tributos;
  const bool transparencia = nota.FieldByName("mostratributosnota").AsInteger() == 1;
  int numero = 0;
  for (it.First(); !it.Eof(); it.Next()) {
    sat::TDetCollectionItem& d = c.Det.New();
    d.nItem = ++numero;
    sat::TProd& p = d.Prod;
    p.cProd = TextoAcoesCfe(it, "produto");
    p.cEAN = TextoAcoesCfe(it, "cod_gtin_ean");
    p.xProd = TextoAcoesCfe(it, "nomeproduto");
    p.NCM = TextoAcoesCfe(it, "cod_mercosul");
    p.CFOP = TextoAcoesCfe(it, "cfop");
    p.uCom = TextoAcoesCfe(it, "descunidade");
    p.qCom = it.FieldByName("quantidade").AsFloat();
    p.vUnCom = it.FieldByName("valor").AsFloat();
    p.vProd = ValorAcoesCfe(it, "total") + ValorAcoesCfe(it, "desconto");
    p.vDesc = ValorAcoesCfe(it, "desconto");
    p.vOutro = ValorAcoesCfe(it, "outrasdespesas");
    p.indRegra = dfe::irArredondamento;
    if (TextoAcoesCfe(it, "servico") == "S") {
      d.Imposto.ISSQN = sat::TISSQN();
    } else {
      if (rtl::Trim(TextoAcoesCfe(it, "situa_tribut")).empty())
        return falha("Atenção! a situação tributária do produto é de preenchimento obrigatório!");
      if (rtl::Trim(TextoAcoesCfe(it, "origem_mercadoria")).empty())
        return falha("Atenção! Produto " + TextoAcoesCfe(it, "nomeproduto") + " não possúi origem! Verifique!");
      sat::TICMS& icms = d.Imposto.ICMS;
      const int st = InteiroAcoesCfe(it, "situa_tribut", -1);
      if (!simples) {
        icms.CST = CstDoCodigo(st, icms.CST);
        icms.CSOSN = dfe::csosnVazio;
      } else {
        if (st >= 12 && st <= 21) icms.CSOSN = static_cast<dfe::TCSOSNIcms>(dfe::csosn101 + (st - 12));
        icms.CST = dfe::cstVazio;
      }
      const int origem = InteiroAcoesCfe(it, "origem_mercadoria");
      if (origem >= 0 && origem <= 7) icms.orig = static_cast<dfe::TOrigemMercadoria>(origem);
      icms.pICMS = ValorAcoesCfe(it, "icms");
      icms.vICMS = ValorAcoesCfe(it, "valoricms");
      static constexpr int kCodigos[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 49, 50, 51, 52, 53, 54, 55, 56,
                                         60, 61, 62, 63, 64, 65, 66, 67, 70, 71, 72, 73, 74, 75, 98, 99};
      const int pis = InteiroAcoesCfe(it, "situa_tribut_pis", -1);
      const int cofins = InteiroAcoesCfe(it, "situa_tribut_cofins", -1);
      if (pis >= 0 && pis <= 32) d.Imposto.PIS.CST = dfe::StrToCSTPis(rtl::PadLeft(std::to_string(kCodigos[pis]), 2, '0'));
      if (cofins >= 0 && cofins <= 32)
        d.Imposto.COFINS.CST = dfe::StrToCSTCofins(rtl::PadLeft(std::to_string(kCodigos[cofins]), 2, '0'));
      d.Imposto.PIS.vBC = ValorAcoesCfe(it, "basepis");
      d.Imposto.PIS.pPIS = ValorAcoesCfe(it, "pis");
      d.Imposto.PIS.vPIS = ValorAcoesCfe(it, "valorpis");
      d.Imposto.PISST.vBc = ValorAcoesCfe(it, "basepisst");
      d.Imposto.PISST.pPis = ValorAcoesCfe(it, "pisst");
      d.Imposto.PISST.vPIS = ValorAcoesCfe(it, "valorpisst");
      d.Imposto.COFINS.vBC = ValorAcoesCfe(it, "basecofins");
      d.Imposto.COFINS.pCOFINS = ValorAcoesCfe(it, "cofins");
      d.Imposto.COFINS.vCOFINS = ValorAcoesCfe(it, "valorcofins");
      d.Imposto.COFINSST.vBC = ValorAcoesCfe(it, "basecofinsst");
      d.Imposto.COFINSST.pCOFINS = ValorAcoesCfe(it, "cofinsst");
      d.Imposto.COFINSST.vCOFINS = ValorAcoesCfe(it, "valorcofinsst");
    }
    if (transparencia) tributos.Soma(it, nota.FieldByName("empresa").AsInteger(), TextoAcoesCfe(par, "uf"), -1);
  }
  if (transparencia) c.InfAdic.infCpl += tributos.Texto();

  sat::TICMSTot& t = c.Total.ICMSTot;
  t.vICMS = ValorAcoesCfe(nota, "valoricms");
  t.vProd = ValorAcoesCfe(nota, "totalproduto");
  t.vDesc = ValorAcoesCfe(nota, "valordesconto");
  t.vPIS = ValorAcoesCfe(nota, "totalpis");
  t.vCOFINS = ValorAcoesCfe(nota, "totalcofins");
  t.vOutro = ValorAcoesCfe(nota, "valordespesas");

  // The payments, by the company's form codes; the first equal one decides.
  db::TQuery& b = m.qbaixas_nota;
  b.Close();
  b.Open();
  rtl::Currency troco;
  const char* const formas[] = {"dinheiro", "cheque_avista", "tef", "cartao_avista", "duplicata",
                                "deposito", "pix", "assinatura", "adiantamento"};
  for (b.First(); !b.Eof(); b.Next()) {
    sat::TMPCollectionItem& mp = c.Pagto.New();
    mp.vMP = ValorAcoesCfe(b, "valor") - ValorAcoesCfe(b, "troco");
    troco = troco + ValorAcoesCfe(b, "troco");
    const int forma = b.FieldByName("form_pagto").AsInteger();
    std::string achada;
    for (const char* f : formas)
      if (InteiroAcoesCfe(par, f, -1) == forma) {
        achada = f;
        break;
      }
    const bool credito = TextoAcoesCfe(b, "tipo") == "C";
    if (achada == "dinheiro") mp.cMP = dfe::mpDinheiro;
    else if (achada == "cheque_avista") mp.cMP = dfe::mpCheque;
    else if (achada == "tef" || achada == "cartao_avista") {
      mp.cMP = credito ? dfe::mpCartaodeCredito : dfe::mpCartaodeDebito;
      if (achada == "tef") mp.cAut = TextoAcoesCfe(b, "tef_nsu");
    } else if (achada == "duplicata") mp.cMP = dfe::mpCreditoLoja;
    else if (achada == "deposito") mp.cMP = dfe::mpDepositoBancario;
    else if (achada == "pix") mp.cMP = dfe::mpPagamentoInstantaneo;
    else if (achada == "assinatura") mp.cMP = dfe::mpCartaodeCredito;
    else if (achada == "adiantamento") mp.cMP = dfe::mpOutros;
    else mp.cMP = forma == 0 ? dfe::mpSemPagamento : dfe::mpOutros;
  }
  c.Pagto.vTroco = troco;
  return true;
}

// --- The send journal ------------------------------------------------------------------------

namespace {

// The sale's call to the device as the journal writes it ahead: the session number it goes
// under (what the device's query asks by) and the sale's data as the device gets them.
constexpr TTabelaEnvio kEnvioVendaSAT{"nota", "sat_sessao", "nfe_xml"};
// A cancellation in the event journal; its identifier carries the session it went under.
constexpr const char* kTipoCancelamentoCFe = "CFeCanc";
// ConsultarNumeroSessao: the device holds no command of that session.
constexpr int kSessaoInexistenteSAT = 11003;

// The device's own answers about a sale or a cancellation (issued or refused); any other
// code (none at all, another command's) says nothing about it.
bool RespostaDeVendaCFe(int codigo) { return codigo >= 6000 && codigo <= 6099; }
bool RespostaDeCancelamentoCFe(int codigo) { return codigo >= 7000 && codigo <= 7099; }

// The row as an action finds it once claimed, with the session of a sale that went to the
// device without its answer recorded.
struct TLinhaCFe : nfce::TLinhaNota {
  bool temSessao = false;
  int sessao = 0;
};

TLinhaCFe LeLinhaCFe() {
  TLinhaCFe l;
  static_cast<nfce::TLinhaNota&>(l) = nfce::LeNotaAtual();
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select sat_sessao from nota where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(l.codigo);
  q.Open();
  l.temSessao = !q.IsEmpty() && !q.FieldByName("sat_sessao").IsNull();
  l.sessao = l.temSessao ? q.FieldByName("sat_sessao").AsInteger() : 0;
  return l;
}

// The journal's write-ahead bound to the SAT interface for the guard's life: each command
// `comando` is handed to `gravar` with its session and data before the device gets it; what
// `gravar` raises stops the command with nothing sent. The earlier handler is put back at
// the end.
class TEscritaAntecipadaSAT {
public:
  using TGravar = std::function<void(int sessao, const std::string& dados)>;
  TEscritaAntecipadaSAT(ISATCFe& sat, std::string comando, TGravar gravar)
      : sat_(sat), anterior_(sat.OnAntesDeTransmitir) {
    sat_.OnAntesDeTransmitir = [this, comando = std::move(comando), gravar = std::move(gravar),
                                anterior = anterior_](const std::string& c, int sessao,
                                                      const std::string& dados) {
      if (anterior) anterior(c, sessao, dados);
      if (c != comando) return;
      gravar(sessao, dados);
      gravada_ = true;
      sessao_ = sessao;
    };
  }
  ~TEscritaAntecipadaSAT() { sat_.OnAntesDeTransmitir = anterior_; }
  TEscritaAntecipadaSAT(const TEscritaAntecipadaSAT&) = delete;
  TEscritaAntecipadaSAT& operator=(const TEscritaAntecipadaSAT&) = delete;

  // Whether the command was committed: from then on the device may hold it.
  bool Gravada() const { return gravada_; }
  int Sessao() const { return sessao_; }

private:
  ISATCFe& sat_;
  TAntesDeTransmitirSAT anterior_;
  bool gravada_ = false;
  int sessao_ = 0;
};

void LogCFe(int codigoNota, const std::string& texto) {
  common::RegistraLog("NOTA CODIGO " + std::to_string(codigoNota) + " " + nfce::SemAspas(texto), "G",
                      "NOTA");
}

// A send that did not end with the sale recorded: its line in the activity log, erro_envio
// "S" and one more attempt, together.
void ContaFalhaCFe(int codigoNota, const std::string& texto) {
  db::EmTransacao(common::Cad().erp, [&] {
    common::RegistraLog("NOTA CODIGO " + std::to_string(codigoNota) + nfce::SemAspas(texto), "G", "NOTA");
    common::ExecutaSQL(
        "update nota set erro_envio = 'S', tentativas_envio = coalesce(tentativas_envio, 0) + 1\n"
        "where codigo = :codigo",
        "E", {{"codigo", codigoNota}});
  });
}

// Another process holds the row: nothing is sent, the row is left as it is.
void EmUsoCFe(const TReservaEnvio& reserva, int codigoNota, const std::string& titulo,
              RespostaEnvioDFe& r) {
  r.retCod = kRetFalha;
  r.retTitulo = titulo;
  if (reserva.Dono().empty()) {
    r.retMsg = "Atenção! Não foram encontrados registro para a nota " + CADNFE()._cod_nota;
    return;
  }
  r.retMsg = reserva.TextoEmUso("A nota " + std::to_string(codigoNota)) +
             ": ela não é enviada de novo agora.";
  LogCFe(codigoNota, r.retMsg);
}

bool PerguntaImprimirCFe() {
  return rtl::Trim(TextoAcoesCfe(CADNFE().qparametros, "perguntaimprimenfce")) != "S" ||
         common::CaixaMensagem("Deseja imprimir o recibo da CF-e?", "Imprimir recibo CF-e",
                               ui::mtConfirmation, {ui::mbYes, ui::mbNo}) == ui::mrYes;
}

// The sale went to the device under `sessao` and its fate is unknown: the row keeps the
// session, the data and the mark, and the next send asks the device first.
void SemRespostaVendaCFe(const TLinhaCFe& linha, int sessao, const std::string& causa,
                         RespostaEnvioDFe& r) {
  r.retCod = kRetFalha;
  r.retTitulo = "CUPOM FISCAL SEM RESPOSTA DO SAT!";
  r.retMsg = "Falha ao enviar: " + causa + kCRAcoesCfe + kCRAcoesCfe + "A venda foi ao SAT na sessão " +
             std::to_string(sessao) + ": o próximo envio da nota consulta o SAT sobre ela antes de "
             "enviar de novo.";
  ContaFalhaCFe(linha.codigo, r.retMsg);
}

// The sale the device issued (its CF-e in sat.CFe()) into the row, with its number, the
// links of the order or receivables and the activity log, in one transaction that clears
// the journal's mark; the answer is success only once it returned.
bool RegistraVendaCFe(ISATCFe& sat, const TLinhaCFe& linha, int sessao, RespostaEnvioDFe& r) {
  const sat::TRUViSATResposta& a = sat.Resposta();
  const sat::TCFe& c = sat.CFe();
  const std::string numero = std::to_string(c.ide.nCFe);
  const std::string chave = rtl::OnlyNumber(c.infCFe.ID);
  const std::string detalhe = CincoLinhas(a);
  try {
    db::EmTransacao(common::Cad().erp, [&] {
      if (rtl::StrToIntDef(linha.numero, 0) == 0) {
        common::ExecutaSQL("update nota set nota = :nota where codigo = :codigo", "E",
                           {{"nota", numero}, {"codigo", linha.codigo}});
      }
      GravaRetornoCFe(a.codigoDeRetorno, "F", chave, rtl::Now(), c.ide.dEmi(), sat.CFe().AsXMLString(), "",
                      std::to_string(a.numeroSessao), a.mensagemRetorno, chave);
      if (linha.protocolo != nfce::kContingencia) {
        if (linha.tipomovimento == "PEDIDO") {
          common::ExecutaSQL("update pedido set numnota = :n where cod_nota = :codigo", "E",
                             {{"n", numero}, {"codigo", linha.codigo}});
          common::ExecutaSQL("update ct_receber set nota = :n where movimento = :mov and tipo = 'PEDIDO'", "E",
                             {{"n", numero}, {"mov", linha.movimento}});
        } else if (linha.tipomovimento == "CT_RECEBER") {
          common::ExecutaSQL("update pedido set numnota = :n where cod_nota = :codigo", "E",
                             {{"n", numero}, {"codigo", linha.codigo}});
          common::ExecutaSQL("update ct_receber set nota = :n where cod_nota = :codigo", "E",
                             {{"n", numero}, {"codigo", linha.codigo}});
        }
      }
      common::RegistraLog("NOTA CODIGO " + std::to_string(linha.codigo) + " Numero da nota: " + numero, "G",
                          "NOTA");
    });
  } catch (const rtl::Exception& e) {
    // The device holds the sale: the row keeps its session, so the next send records this
    // CF-e instead of issuing another.
    r.retCod = kRetFalha;
    r.retTitulo = "CUPOM FISCAL EMITIDO, MAS NÃO GRAVADO NA NOTA!";
    r.retMsg = "O SAT autorizou o cupom " + chave + " (nº " + numero + "), mas a nota não foi atualizada: " +
               e.what() + kCRAcoesCfe + kCRAcoesCfe + detalhe + kCRAcoesCfe +
               "O próximo envio da nota grava o cupom que o SAT guarda na sessão " + std::to_string(sessao) +
               ".";
    return false;
  }
  r.retCod = kRetSucesso;
  r.retTitulo = "(ENVIO COM SUCESSO) Cupom Fiscal enviado com sucesso!";
  r.retMsg = detalhe;
  return true;
}

// The device refused the sale: it holds nothing of it, so what was written ahead goes (the
// row gets back `xmlAnterior`) together with the refusal's marks.
void RegistraRecusaCFe(ISATCFe& sat, const TLinhaCFe& linha, bool gravada,
                       const std::string& xmlAnterior, RespostaEnvioDFe& r) {
  r.retCod = kRetFalha;
  r.retTitulo = "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio do cupom fiscal eletrônico!";
  r.retMsg = std::string("CFe COM PROBLEMAS NO ENVIO. VERIFICAR!") + kCRAcoesCfe + kCRAcoesCfe +
             CincoLinhas(sat.Resposta());
  db::EmTransacao(common::Cad().erp, [&] {
    if (gravada) DesfazEnvioPendente(kEnvioVendaSAT, linha.codigo, "", xmlAnterior);
    ContaFalhaCFe(linha.codigo, r.retMsg);
  });
}

// The device's answer about the sale of `sessao` (the send's own or a recovered one) into
// the row; true when it is recorded as issued.
bool RegistraRespostaVendaCFe(ISATCFe& sat, const TLinhaCFe& linha, bool gravada, int sessao,
                              const std::string& xmlAnterior, RespostaEnvioDFe& r) {
  const int codigo = sat.Resposta().codigoDeRetorno;
  if (codigo == 6000) return RegistraVendaCFe(sat, linha, sessao, r);
  if (!gravada || RespostaDeVendaCFe(codigo)) {
    RegistraRecusaCFe(sat, linha, gravada, xmlAnterior, r);
    return false;
  }
  SemRespostaVendaCFe(linha, sessao,
                      codigo == 0 ? std::string("o SAT não respondeu à venda")
                                  : "resposta " + std::to_string(codigo) + " do SAT: " +
                                        sat.Resposta().mensagemRetorno,
                      r);
  return false;
}

// Writes the sale ahead as the device gets it (session, data and the journal's mark), runs
// it (the stored data when `guardado` is given, never rebuilt) and records the answer; true
// when the sale is recorded as issued.
bool TransmiteVendaCFe(ISATCFe& sat, const TLinhaCFe& linha, const std::string* guardado,
                       RespostaEnvioDFe& r) {
  // A row sent before had its earlier document replaced by the first write-ahead.
  const std::string xmlAnterior = linha.envioPendente ? std::string() : linha.xml;
  TEscritaAntecipadaSAT escrita(sat, kComandoVendaSAT, [&](int sessao, const std::string& dados) {
    GravaEnvioPendente(kEnvioVendaSAT, linha.codigo, std::to_string(sessao), dados);
  });
  try {
    if (guardado)
      sat.EnviarDadosVenda(*guardado);
    else
      sat.EnviarDadosVenda();
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    if (escrita.Gravada()) {
      SemRespostaVendaCFe(linha, escrita.Sessao(), e.what(), r);
      return false;
    }
    r.retCod = kRetFalha;
    r.retTitulo = "FALHA AO ENVIAR CUPOM FISCAL!";
    r.retMsg = std::string("Falha ao enviar: ") + e.what();
    return false;
  }
  return RegistraRespostaVendaCFe(sat, linha, escrita.Gravada(), escrita.Sessao(), xmlAnterior, r);
}

enum class TRecuperacaoCFe {
  Registrada,    // the device's answer about the session is in the row
  Desconhecida,  // the device holds nothing of that session: the stored data go again
  SemResposta,   // nothing usable came back: the row waits for the next send
};

// A sale that went to the device without a recorded answer is asked about by its session
// before anything is built or sent.
TRecuperacaoCFe RecuperaVendaCFe(ISATCFe& sat, const TLinhaCFe& linha, bool& emitida,
                                 RespostaEnvioDFe& r) {
  try {
    sat.ConsultarNumeroSessao(linha.sessao);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    SemRespostaVendaCFe(linha, linha.sessao, std::string("consulta da sessão: ") + e.what(), r);
    return TRecuperacaoCFe::SemResposta;
  }
  const sat::TRUViSATResposta& a = sat.Resposta();
  if (a.codigoDeRetorno == kSessaoInexistenteSAT) return TRecuperacaoCFe::Desconhecida;
  if (!RespostaDeVendaCFe(a.codigoDeRetorno)) {
    SemRespostaVendaCFe(linha, linha.sessao,
                        "consulta da sessão: resposta " + std::to_string(a.codigoDeRetorno) + " do SAT: " +
                            a.mensagemRetorno,
                        r);
    return TRecuperacaoCFe::SemResposta;
  }
  emitida = RegistraRespostaVendaCFe(sat, linha, true, linha.sessao, "", r);
  return TRecuperacaoCFe::Registrada;
}

// Why the sale's data kept in the row cannot go to the device again; "" when they can.
std::string MotivoVendaGuardadaCFe(const std::string& xml) {
  if (rtl::Trim(xml).empty()) return "ausente";
  try {
    dfe::TRUViXmlDocument d;
    d.LoadFromXml(xml);
    if (d.Root() == nullptr || d.Root()->Name() != "CFe")
      return "inválido: o documento não é uma venda do SAT (<CFe>)";
  } catch (const dfe::ERUViXmlException& e) {
    return std::string("inválido: ") + e.what();
  }
  return "";
}

std::string IdCancelamentoCFe(const std::string& chave, int sessao) {
  return std::string(kTipoCancelamentoCFe) + chave + "-" + std::to_string(sessao);
}
int SessaoCancelamentoCFe(const std::string& idEvento) {
  const std::size_t traco = idEvento.rfind('-');
  return traco == std::string::npos ? -1 : rtl::StrToIntDef(idEvento.substr(traco + 1), -1);
}

// The cancellation went to the device under `sessao` and its fate is unknown: the event
// stays pending and the next cancellation asks the device first.
void SemRespostaCancelamentoCFe(int codigoNota, int sessao, const std::string& causa,
                                RespostaEnvioDFe& r) {
  r.retCod = kRetFalha;
  r.retTitulo = "CANCELAMENTO DO CUPOM FISCAL SEM RESPOSTA DO SAT!";
  r.retMsg = std::string("Erro no cancelamento do cupom fiscal. Mensagem: ") + kCRAcoesCfe + kCRAcoesCfe + causa +
             kCRAcoesCfe + kCRAcoesCfe + "O cancelamento foi ao SAT na sessão " + std::to_string(sessao) +
             ": o próximo cancelamento da nota consulta o SAT sobre ela antes de enviar de novo.";
  LogCFe(codigoNota, r.retMsg);
}

// The cancellation the device carried out (its document in sat.CFeCanc()) into the row and,
// when it was written ahead as `idEvento`, the event settled, in one transaction.
void RegistraCancelamentoCFe(ISATCFe& sat, int codigoNota, const std::string& chave,
                             const std::string& idEvento, RespostaEnvioDFe& r) {
  const sat::TRUViSATResposta& a = sat.Resposta();
  const std::string xml = sat.CFeCanc().AsXMLString();
  try {
    db::EmTransacao(common::Cad().erp, [&] {
      // The key column holds the 44 digits; the prefixed cancellation key would not fit it.
      common::ExecutaSQL(
          "update nota set status = 'C', chave_nfe = :chave, nfe_datacancelamento = :quando,\n"
          "  nfe_codstatus = :codstatus, nfe_protocolocan = :protocolo, nfe_xml_cancelamento = :xml\n"
          "where codigo = :codigo",
          "E",
          {{"chave", chave},
           {"quando", common::TValorSQL::DataHora(rtl::Now())},
           {"codstatus", a.codigoDeRetorno},
           {"protocolo", std::to_string(a.numeroSessao)},
           {"xml", xml},
           {"codigo", codigoNota}});
      if (!idEvento.empty())
        ResolveEvento(kEnvioNota, idEvento, a.codigoDeRetorno, a.mensagemRetorno,
                      std::to_string(a.numeroSessao), xml);
    });
  } catch (const rtl::Exception& e) {
    r.retCod = kRetFalha;
    r.retTitulo = "CUPOM FISCAL CANCELADO NO SAT, MAS NÃO GRAVADO NA NOTA!";
    r.retMsg = "O SAT cancelou o cupom " + chave + ", mas a nota não foi atualizada: " + e.what() +
               kCRAcoesCfe + "O próximo cancelamento da nota grava o que o SAT guarda na sessão " +
               std::to_string(a.numeroSessao) + ".";
    return;
  }
  r.retCod = kRetSucesso;
  r.retTitulo = "Nota CANCELADA com sucesso.";
  r.retMsg = "Código de retorno da Receita: " + std::to_string(a.codigoDeRetorno);
}

// The row's cancellations sent without a recorded answer, asked about by their sessions:
// false when one settled the action (recorded, or no usable answer; `r` says which), true
// when none is left and a cancellation may go.
bool RecuperaCancelamentosCFe(ISATCFe& sat, int codigoNota, RespostaEnvioDFe& r) {
  for (const TEventoPendente& p : EventosPendentes(kEnvioNota, codigoNota)) {
    if (p.evento.tipo != kTipoCancelamentoCFe) continue;
    const int sessao = SessaoCancelamentoCFe(p.evento.idEvento);
    try {
      sat.ConsultarNumeroSessao(sessao);
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      SemRespostaCancelamentoCFe(codigoNota, sessao, std::string("consulta da sessão: ") + e.what(), r);
      return false;
    }
    const sat::TRUViSATResposta& a = sat.Resposta();
    if (a.codigoDeRetorno == 7000) {
      RegistraCancelamentoCFe(sat, codigoNota, p.evento.chave, p.evento.idEvento, r);
      return false;
    }
    if (a.codigoDeRetorno != kSessaoInexistenteSAT && !RespostaDeCancelamentoCFe(a.codigoDeRetorno)) {
      SemRespostaCancelamentoCFe(codigoNota, sessao,
                                 "consulta da sessão: resposta " + std::to_string(a.codigoDeRetorno) +
                                     " do SAT: " + a.mensagemRetorno,
                                 r);
      return false;
    }
    // Refused, or never reached the device: it holds no cancellation of that session.
    ResolveEvento(kEnvioNota, p.evento.idEvento, a.codigoDeRetorno, a.mensagemRetorno, "", "");
  }
  return true;
}

}  // namespace

// --- The actions -----------------------------------------------------------------------------

void GravaRetornoCFe(int codigoRetorno, const std::string& status, const std::string& chave,
                     rtl::TDateTime dataRecibo, rtl::TDateTime dataEmissao, const std::string& xml,
                     const std::string& digest, const std::string& protocolo,
                     const std::string& motivo, const std::string& recibo) {
  common::ExecutaSQL(
      "update nota set status = :status, sincronizado = 'N', tipo = 21, chave_nfe = :chave,\n"
      "  nfe_recibo = :recibo, nfe_datarecibo = :datarecibo, dataemissao = :dataemissao,\n"
      "  hora_emissao = current_time, nfe_codstatus = :codstatus, nfe_motivo = :motivo,\n"
      "  nfe_protocolo = :protocolo, nfe_digval = :digval, nfe_xml = :xml,\n"
      "  envio_pendente = 'N', sat_sessao = null\n"
      "where codigo = :codigo",
      "E",
      {{"status", status},
       {"chave", chave},
       {"recibo", recibo},
       {"datarecibo", common::TValorSQL::DataHora(dataRecibo)},
       {"dataemissao", common::TValorSQL::Data(dataEmissao)},
       {"codstatus", codigoRetorno == 0 ? common::TValorSQL() : common::TValorSQL(codigoRetorno)},
       {"motivo", motivo},
       {"protocolo", protocolo},
       {"digval", digest},
       {"xml", xml},
       {"codigo", CodigoNotaAcoesCfe()}});
}

void EnviaCFe(TForm_EnviarDFe& form, ISATCFe& sat, bool pedecpf, const std::string& cpfcnpj,
              const std::string& obsnota, int empresa, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  common::TCad& cad = common::Cad();
  const int anterior = cad._empresa;
  struct TVolta {
    common::TCad& cad;
    int empresa;
    bool trocou;
    ~TVolta() {
      if (trocou) {
        cad._empresa = empresa;
        cad._empresa2 = 0;
      }
    }
  } volta{cad, anterior, empresa > 0 && empresa != anterior};
  if (volta.trocou) {
    cad._empresa2 = anterior;
    cad._empresa = empresa;
  }
  const int codigoNota = CodigoNotaAcoesCfe();
  const TReservaEnvio reserva(kEnvioNota, codigoNota);
  if (!reserva.Obtida()) {
    EmUsoCFe(reserva, codigoNota, "CUPOM FISCAL EM ENVIO!", r);
    return;
  }
  // Read once claimed: the row may have been settled since it was chosen.
  CADNFE().nota.Close();
  CADNFE().nota.Open();
  const TLinhaCFe linha = LeLinhaCFe();
  if (linha.codstatus == 6000) {
    r.retCod = kRetFalha;
    r.retTitulo = "CUPOM FISCAL AUTORIZADO!";
    r.retMsg = "Este cupom fiscal já se encontra autorizado pelo SAT!!!";
    return;
  }
  if (linha.envioPendente && !linha.temSessao) {
    // Another family's document went out from this row without its answer: the SAT knows
    // nothing of it, and a CF-e would be a second document of the same sale.
    r.retCod = kRetFalha;
    r.retTitulo = "FALHA AO ENVIAR CUPOM FISCAL!";
    r.retMsg = "A nota " + std::to_string(codigoNota) +
               " tem um documento enviado sem resposta registrada que não é uma venda do SAT: "
               "ela não é enviada como CF-e.";
    LogCFe(codigoNota, r.retMsg);
    return;
  }
  if (!ConfiguraEInicializa(form, sat, &r)) return;
  bool imprimir = false;
  {
    TDesInicializa fim{sat};
    const std::string* guardado = nullptr;
    if (linha.envioPendente) {
      bool emitida = false;
      switch (RecuperaVendaCFe(sat, linha, emitida, r)) {
        case TRecuperacaoCFe::Registrada:
          imprimir = emitida && PerguntaImprimirCFe();
          break;
        case TRecuperacaoCFe::SemResposta:
          return;
        case TRecuperacaoCFe::Desconhecida:
          if (const std::string motivo = MotivoVendaGuardadaCFe(linha.xml); !motivo.empty()) {
            // Never rebuilt: a new build would be a second sale if the device holds the first.
            r.retCod = kRetFalha;
            r.retTitulo = motivo == "ausente" ? "XML ARMAZENADO AUSENTE!" : "XML ARMAZENADO INVÁLIDO!";
            r.retMsg = "XML armazenado da nota " + std::to_string(codigoNota) + " " + motivo +
                       " (venda da sessão " + std::to_string(linha.sessao) +
                       ", que o SAT não conhece)";
            LogCFe(codigoNota, r.retMsg);
            return;
          }
          guardado = &linha.xml;
          break;
      }
    }
    if (!linha.envioPendente || guardado) {
      if (!guardado) {
        if (!GeraCFe(sat, pedecpf, cpfcnpj, obsnota, true)) {
          r.retCod = kRetFalha;
          r.retTitulo = "FALHA AO GERAR CUPOM FISCAL!";
          r.retMsg = "Não foi possível carregar os dados para o envio!";
          return;
        }
        ProcessaAcoesCfe();
        try {
          sat.CFe().GerarXML(true);
        } catch (const rtl::Exception& e) {
          r.retCod = kRetFalha;
          r.retTitulo = "FALHA AO PROCESSAR CUPOM FISCAL!";
          r.retMsg = std::string("Falha de validação: ") + e.what();
          return;
        }
      }
      imprimir = TransmiteVendaCFe(sat, linha, guardado, r) && PerguntaImprimirCFe();
    }
  }
  if (imprimir) {
    try {
      sat.ImprimirExtrato();
    } catch (const rtl::Exception& e) {
      // The sale is recorded: a printer fault only costs the receipt, which can be reprinted.
      common::CaixaMensagem(std::string("Cupom emitido, mas o extrato não foi impresso: ") + e.what(),
                            form.Caption, ui::mtWarning);
    }
  }
}

void CancelaCFe(TForm_EnviarDFe& form, ISATCFe& sat, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  const int codigoNota = CodigoNotaAcoesCfe();
  const TReservaEnvio reserva(kEnvioNota, codigoNota);
  if (!reserva.Obtida()) {
    EmUsoCFe(reserva, codigoNota, "O Cupom Fiscal NÃO foi cancelado.", r);
    return;
  }
  if (LeLinhaCFe().status == "C") {
    r.retCod = kRetFalha;
    r.retTitulo = "O Cupom Fiscal NÃO foi cancelado.";
    r.retMsg = "Este cupom fiscal já se encontra cancelado.";
    return;
  }
  if (!ConfiguraEInicializa(form, sat, &r)) return;
  TDesInicializa fim{sat};
  r.retTitulo = "Enviando Cancelamento do Cupom Fiscal Eletrônico, por favor aguarde...";
  try {
    if (!RecuperaCancelamentosCFe(sat, codigoNota, r)) return;
    CarregaXMLCFe(form, sat);
    if (sat.CFe().infCFe.ID.empty()) {
      r.retCod = kRetFalha;
      r.retTitulo = "Não foi selecionado nenhum cupom fiscal!";
      r.retMsg = "Problema no envio do cancelamento por XML do cupom fiscal";
      return;
    }
    sat.CFe2CFeCanc();
    const std::string dados = sat.CFeCanc().GerarXML(true);
    const std::string chCanc = sat.CFeCanc().infCFe.chCanc;
    const std::string chave = rtl::OnlyNumber(chCanc);
    TEscritaAntecipadaSAT escrita(sat, kComandoCancelamentoSAT, [&](int sessao, const std::string& d) {
      TEventoEnviado e;
      e.chave = chave;
      e.idEvento = IdCancelamentoCFe(chave, sessao);
      e.tipo = kTipoCancelamentoCFe;
      e.xml = d;
      GravaEventoPendente(kEnvioNota, codigoNota, e);
    });
    try {
      sat.CancelarUltimaVenda(chCanc, dados);
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception& e) {
      if (!escrita.Gravada()) throw;
      SemRespostaCancelamentoCFe(codigoNota, escrita.Sessao(), e.what(), r);
      return;
    }
    const sat::TRUViSATResposta& a = sat.Resposta();
    const std::string idEvento = escrita.Gravada() ? IdCancelamentoCFe(chave, escrita.Sessao()) : "";
    if (a.codigoDeRetorno == 7000) {
      RegistraCancelamentoCFe(sat, codigoNota, chave, idEvento, r);
    } else if (!escrita.Gravada() || RespostaDeCancelamentoCFe(a.codigoDeRetorno)) {
      if (!idEvento.empty())
        ResolveEvento(kEnvioNota, idEvento, a.codigoDeRetorno, a.mensagemRetorno, "", "");
      r.retCod = kRetFalha;
      r.retTitulo = "O Cupom Fiscal NÃO foi cancelado.";
      r.retMsg = "Motivo: " + a.mensagemRetorno;
    } else {
      SemRespostaCancelamentoCFe(codigoNota, escrita.Sessao(),
                                 a.codigoDeRetorno == 0
                                     ? std::string("o SAT não respondeu ao cancelamento")
                                     : "resposta " + std::to_string(a.codigoDeRetorno) + " do SAT: " +
                                           a.mensagemRetorno,
                                 r);
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // Raised before the cancellation went out (loading the receipt, the write-ahead) or
    // when recording a refusal: the device holds no cancellation of this send.
    r.retCod = kRetFalha;
    r.retTitulo = "O Cupom Fiscal NÃO foi cancelado.";
    r.retMsg = std::string("Erro no cancelamento do cupom fiscal. Mensagem: ") + kCRAcoesCfe + kCRAcoesCfe + e.what();
  }
}

void ConsultaStatusSAT(TForm_EnviarDFe& form, ISATCFe& sat, RespostaEnvioDFe& r) {
  r = RespostaEnvioDFe();
  if (!ConfiguraEInicializa(form, sat, &r)) return;
  TDesInicializa fim{sat};
  try {
    sat.ConsultarStatusOperacional();
    const sat::TRUViSATResposta& a = sat.Resposta();
    if (a.codigoDeRetorno != 10000) {
      r.retCod = kRetFalha;
      r.retTitulo = "Erro na CONSULTA DE STATUS";
      r.retMsg = a.mensagemRetorno + " " + a.mensagemSEFAZ;
      return;
    }
    const sat::TRUViSATStatus& s = sat.Status();
    const rtl::TFormatSettings& fs = rtl::TFormatSettings::Brazil();
    auto dh = [&](rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", d, fs); };
    auto dia = [&](rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d, fs); };
    const std::pair<const char*, std::string> linhas[] = {
        {"NSERIE.........: ", s.NSERIE},
        {"LAN_MAC........: ", s.LAN_MAC},
        {"STATUS_LAN.....: ", sat::StatusLanToStr(s.STATUS_LAN)},
        {"NIVEL_BATERIA..: ", sat::NivelBateriaToStr(s.NIVEL_BATERIA)},
        {"MT_TOTAL.......: ", s.MT_TOTAL},
        {"MT_USADA.......: ", s.MT_USADA},
        {"DH_ATUAL.......: ", dh(s.DH_ATUAL)},
        {"VER_SB.........: ", s.VER_SB},
        {"VER_LAYOUT.....: ", s.VER_LAYOUT},
        {"ULTIMO_CFe.....: ", s.ULTIMO_CFe},
        {"LISTA_INICIAL..: ", s.LISTA_INICIAL},
        {"LISTA_FINAL....: ", s.LISTA_FINAL},
        {"DH_CFe.........: ", dh(s.DH_CFe)},
        {"DH_ULTIMA......: ", dh(s.DH_ULTIMA)},
        {"CERT_EMISSAO...: ", dia(s.CERT_EMISSAO)},
        {"CERT_VENCIMENTO: ", dia(s.CERT_VENCIMENTO)},
        {"ESTADO_OPERACAO: ", sat::EstadoOperacaoToStr(s.ESTADO_OPERACAO)},
    };
    r.retCod = kRetSucesso;
    r.retTitulo = "Consulta de STATUS Operacional realizada com sucesso.";
    r.retMsg = std::string("DETALHES:") + kCRAcoesCfe + kCRAcoesCfe;
    bool primeira = true;
    for (const auto& [rotulo, valor] : linhas) {
      if (!primeira) r.retMsg += kCRAcoesCfe;
      primeira = false;
      r.retMsg += rotulo + valor;
    }
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    r.retCod = kRetFalha;
    r.retTitulo = "Erro na CONSULTA DE STATUS";
    r.retMsg = std::string("Erro na CONSULTA DE STATUS. Mensagem: ") + kCRAcoesCfe + kCRAcoesCfe + e.what();
  }
}

void ImprimeExtratoCFe(TForm_EnviarDFe& form, ISATCFe& sat) {
  try {
    ConfiguraSAT(form, sat);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    common::CaixaMensagem(std::string("Não foi possível carregar as configurações. ") + kCRAcoesCfe + kCRAcoesCfe + e.what(),
                          form.Caption, ui::mtError);
    return;
  }
  CarregaXMLCFe(form, sat);
  sat.ImprimirExtrato();
}

// --- The complements -------------------------------------------------------------------------

TComplementosCFeSAT::TComplementosCFeSAT() = default;
TComplementosCFeSAT::~TComplementosCFeSAT() = default;

ISATCFe& TComplementosCFeSAT::SATCFe() {
  if (!sat_) sat_ = std::make_unique<TSATCFeRUViSAT>();
  return *sat_;
}

void TComplementosCFeSAT::EnviaCFe(TForm_EnviarDFe& form, bool pedecpf, const std::string& cpfcnpj,
                                   const std::string& obsnota, RespostaEnvioDFe& resposta, int empresa) {
  emission::EnviaCFe(form, SATCFe(), pedecpf, cpfcnpj, obsnota, empresa, resposta);
}
void TComplementosCFeSAT::CancelaCFe(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) {
  emission::CancelaCFe(form, SATCFe(), resposta);
}
void TComplementosCFeSAT::ConsultaStatusSAT(TForm_EnviarDFe& form, RespostaEnvioDFe& resposta) {
  emission::ConsultaStatusSAT(form, SATCFe(), resposta);
}
void TComplementosCFeSAT::ImprimeExtratoCFe(TForm_EnviarDFe& form) {
  emission::ImprimeExtratoCFe(form, SATCFe());
}

}  // namespace emission
