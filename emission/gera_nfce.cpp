#include "emission/gera_nfce.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/numeracao.h"
#include "common/settings.h"
#include "common/sql.h"
#include "common/valores.h"
#include "emission/grupos_nfe.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using common::CADNFE;
using rtl::Currency;

std::string TextoGeraNfce(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsString();
}
bool VazioGeraNfce(const db::TDataSet& d, const char* campo) { return rtl::Trim(TextoGeraNfce(d, campo)).empty(); }
Currency ValorGeraNfce(const db::TDataSet& d, const char* campo) {
  return d.FieldByName(campo).AsCurrency();
}
double NumeroGeraNfce(const db::TDataSet& d, const char* campo) { return d.FieldByName(campo).AsFloat(); }
// A code kept as text, read as a number; `padrao` when it is none.
int InteiroGeraNfce(const db::TDataSet& d, const char* campo, int padrao = 0) {
  return rtl::StrToIntDef(rtl::Trim(TextoGeraNfce(d, campo)), padrao);
}
std::string Digitos(const std::string& s) { return rtl::OnlyNumber(s); }

// A field of the company's row; "" while that query is closed (the missing-row message is
// built before the company is known).
std::string Parametro(const char* campo) {
  const db::TQuery& p = CADNFE().qparametros;
  return p.Active() ? TextoGeraNfce(p, campo) : std::string();
}

void AbreGeraNfce(db::TQuery& q, const std::string& sql, const common::TParametrosSQL& parametros) {
  q.SetConnection(&common::Cad().erp);
  q.Close();
  q.SetSQL(sql);
  for (const auto& [nome, valor] : parametros) valor.BindTo(q.ParamByName(nome));
  q.Open();
}

class TConstrutor {
public:
  TConstrutor(nfe::TRUViNFe& componente, const TOpcoesNFCe& opcoes)
      : componente_(componente), opcoes_(opcoes), m_(CADNFE()), nota_(m_.nota) {}

  void Executar() {
    try {
      nota_.Close();
      nota_.Open();
      nota_.First();
      if (nota_.IsEmpty())
        throw EGeraNFCe("Atenção! Não foram encontrados registro para a nota " +
                        Parametro("numnota1") + " série " + Parametro("serienota1"));
      AbreParametros();
      Numera();
      m_.qtotalitens.Close();
      m_.qtotalitens.Open();
      componente_.NotasFiscais().Clear();
      n_ = &componente_.NotasFiscais().Add().NFe();
      Identificacao();
      Autorizacao();
      Referenciadas();
      Emitente();
      Destinatario();
      Itens();
      Totais();
      Exportacao();
      Pagamentos();
    } catch (const EGeraNFCe&) {
      throw;
    } catch (const rtl::EAbort&) {
      throw;  // its message was shown where it was raised
    } catch (const rtl::Exception& e) {
      throw EGeraNFCe(std::string("Erro ao gerar nota para envio: ") + e.what());
    }
  }

private:
  const db::TQuery& P() const { return m_.qparametros; }
  int Codigo() const { return nota_.FieldByName("codigo").AsInteger(); }
  int Empresa() const { return nota_.FieldByName("empresa").AsInteger(); }
  bool Simples() const { return rtl::Trim(TextoGeraNfce(P(), "tipoempresa")) == "0"; }

  // The caller opens the company's row; a closed query or another company's row is
  // reopened for the note's company.
  void AbreParametros() {
    db::TQuery& p = m_.qparametros;
    if (!p.Active() || p.IsEmpty() || p.FieldByName("empresa").AsInteger() != Empresa()) {
      p.Close();
      p.ParamByName("empresa").SetAsInteger(Empresa());
      p.Open();
    }
    if (p.IsEmpty())
      throw rtl::Exception("parâmetros da empresa " + std::to_string(Empresa()) +
                           " não encontrados.");
  }

  // A row without number takes the next of its type, series and company, under the shared
  // numbering lock, so two workstations never take the same number.
  void Numera() {
    if (InteiroGeraNfce(nota_, "nota") != 0) return;
    common::ProximoNumeroNota(rtl::IntToStr(nota_.FieldByName("tipo").AsInteger()),
                              TextoGeraNfce(nota_, "serie"), Codigo(), Empresa());
    nota_.Close();
    nota_.Open();
  }

  void Identificacao() {
    nfe::TConfiguracoesNFe& cfg = componente_.Configuracoes();
    nfe::TNFe& n = *n_;
    const rtl::TDateTime agora = rtl::Now();

    cfg.Geral().SetModeloDF(nfe::moNFCe);
    n.infNFe.ID = TextoGeraNfce(nota_, "chave_nfe");
    const double versao = nfe::VersaoDFToDbl(cfg.Geral().VersaoDF());
    n.infNFe.Versao = versao > 0 ? versao : 4;

    n.infRespTec.CNPJ = common::Settings().RespTecCnpj();
    n.infRespTec.xContato = common::Settings().RespTecContato();
    n.infRespTec.email = common::Settings().RespTecEmail();
    n.infRespTec.fone = common::Settings().RespTecFone();

    nfe::TIde& ide = n.Ide;
    ide.verProc = common::Cad()._versao;
    ide.natOp = TextoGeraNfce(nota_, "descnatureza");
    ide.cNF = Codigo();
    ide.serie = InteiroGeraNfce(nota_, "serie", 99);
    ide.nNF = InteiroGeraNfce(nota_, "nota");
    ide.dEmi = agora;
    ide.dSaiEnt = agora;
    ide.hSaiEnt = agora;
    ide.modelo = 65;
    ide.tpImp = dfe::tiNFCe;
    ide.indFinal = nfe::cfConsumidorFinal;
    ide.tpAmb = cfg.WebServices().Ambiente();
    ide.cUF = dfe::UFToCodigoUF(TextoGeraNfce(P(), "uf"));
    ide.cMunFG = InteiroGeraNfce(P(), "cidcod");
    bool ok = false;
    ide.finNFe = nfe::StrToFinalidadeNFe(ok, rtl::Trim(TextoGeraNfce(nota_, "tipoenvio")));
    ide.indPres = nfe::StrToPresencaComprador(ok, rtl::Trim(TextoGeraNfce(nota_, "presencial")));
    ide.tpEmis = cfg.Geral().FormaEmissao();
    if (ide.tpEmis == dfe::teOffLine && TextoGeraNfce(nota_, "nfe_protocolo") != "CONTINGENCIA" &&
        nota_.FieldByName("nfe_codstatus").AsInteger() >= 0) {
      ide.dhCont = agora;
      ide.xJust = "FALHA DE COMUNICAÇÃO COM SISTEMA DA SEFAZ";
    }
    if (!VazioGeraNfce(nota_, "marketingplace_cnpj")) {
      ide.indIntermed = nfe::StrToIndIntermed(ok, "1");
      n.infIntermed->CNPJ = TextoGeraNfce(nota_, "marketingplace_cnpj");
      n.infIntermed->idCadIntTran = TextoGeraNfce(nota_, "marketingplace_id");
    } else {
      ide.indIntermed = nfe::StrToIndIntermed(ok, "0");
    }
    const std::string ufclie = TextoGeraNfce(nota_, "ufclie");
    const std::string presencial = TextoGeraNfce(nota_, "presencial");
    if (ufclie == TextoGeraNfce(P(), "uf") || presencial == "1" || presencial == "S")
      ide.idDest = nfe::doInterna;
    else
      ide.idDest = ufclie == "EX" ? nfe::doExterior : nfe::doInterestadual;
    ide.tpNFDebito = dfe::StrToTpNFDebito(rtl::Trim(TextoGeraNfce(nota_, "tipodebito")));
    ide.tpNFCredito = nfe::StrToTpNFCredito(rtl::Trim(TextoGeraNfce(nota_, "tipocredito")));
    ide.gCompraGov.tpEnteGov = dfe::StrToTpEnteGov(rtl::Trim(TextoGeraNfce(nota_, "entidade_gov")));
    ide.gCompraGov.pRedutor = NumeroGeraNfce(nota_, "redutor_gov");
    ide.gCompraGov.tpOperGov = dfe::StrToTpOperGov(rtl::Trim(TextoGeraNfce(nota_, "tipooperacaogov")));
    ide.tpNF = TextoGeraNfce(nota_, "saidaentrada") == "S" ? dfe::tnSaida : dfe::tnEntrada;

    n.Transp.modFrete = nfe::mfSemFrete;
    n.InfAdic.infCpl = TextoGeraNfce(nota_, "dadosadicionais") + " " + MontaObsICMSSTNFCe();
  }

  // An authorised row keeps its protocol in the model, for printing and queries.
  void Autorizacao() { PreencheAutorizacao(nota_, *n_); }

  void Referenciadas() {
    if (nota_.FieldByName("notareferenciada").AsInteger() >= 1)
      n_->Ide.NFref.New().refNFe = TextoGeraNfce(nota_, "chave_nota_ref");
    db::TQuery q;
    AbreGeraNfce(q, "select chave from nota_referenciada where nota = :nota order by codigo",
         {{"nota", Codigo()}});
    for (q.First(); !q.Eof(); q.Next()) n_->Ide.NFref.New().refNFe = TextoGeraNfce(q, "chave");
  }

  void Emitente() { PreencheEmitente(P(), TextoGeraNfce(nota_, "ufclie"), n_->Emit); }

  void Destinatario() {
    nfe::TDest& d = n_->Dest;
    d.indIEDest = dfe::inNaoContribuinte;
    d.ISUF.clear();
    if (!PreencheDestinatarioNFCe(nota_, "fantasia", false, d)) ConsumidorFinal();
  }

  void ConsumidorFinal() {
    nfe::TDest& d = n_->Dest;
    d.xNome = "Consumidor final";
    const bool pergunta = opcoes_.pedecpf && opcoes_.interativo &&
                          VazioGeraNfce(nota_, "cpf_cliente") && VazioGeraNfce(nota_, "nfe_codstatus") &&
                          rtl::Trim(opcoes_.cpfcnpj).empty();
    if (!pergunta) {
      d.CNPJCPF = Digitos(TextoGeraNfce(nota_, "cpf_cliente"));
      if (!opcoes_.obsnota.empty()) n_->InfAdic.infCpl += " " + opcoes_.obsnota;
      return;
    }
    PerguntaConsumidor(nota_, *n_);
  }

  void Itens() {
    db::TQuery& it = m_.itens;
    it.Close();
    it.Open();
    int numero = 0;
    for (it.First(); !it.Eof(); it.Next()) {
      nfe::TDetCollectionItem& det = n_->Det.New();
      if (VazioGeraNfce(it, "origem_mercadoria"))
        throw EGeraNFCe("Atenção! Origen da mercadoria no cadastro do produto " +
                        TextoGeraNfce(it, "nomeproduto") + " não está definido! Favor corrigir!");
      Produto(det, ++numero);
      if (TextoGeraNfce(it, "servico") == "S")
        Servico(det);
      else
        Mercadoria(det);
      if (!VazioGeraNfce(it, "cst_ibs_cbs")) PreencheIBSCBS(it, false, det);
      if (NumeroGeraNfce(it, "valoris") > 0) PreencheImpostoSeletivo(it, det);
      // The rates of the item's NCM and EX for the note's company; the last item's source
      // wins. Only the federal and state shares are printed.
      tributos_.Soma(it, Empresa(), TextoGeraNfce(P(), "uf"), -1);
    }
  }

  void Produto(nfe::TDetCollectionItem& det, int numero) {
    const db::TQuery& it = m_.itens;
    nfe::TProd& p = det.Prod;
    p.nItem = numero;
    p.CFOP = TextoGeraNfce(it, "cfop");
    p.cProd = TextoGeraNfce(it, "produto");
    p.NCM = TextoGeraNfce(it, "cod_mercosul");
    if (!VazioGeraNfce(it, "cest")) p.CEST = TextoGeraNfce(it, "cest");
    const std::string beneficio = rtl::Trim(TextoGeraNfce(it, "beneficio"));
    if (!beneficio.empty() && beneficio != "0") p.cBenef = beneficio;
    p.EXTIPI.clear();
    p.xProd = TextoGeraNfce(it, "nomeproduto");
    det.infAdProd = TextoGeraNfce(it, "observacao");
    PreencheQuantidades(it, p);
    p.cEAN = TextoGeraNfce(it, "cod_gtin_ean");
    p.cEANTrib = TextoGeraNfce(it, "cod_gtin_ean");
    p.vFrete = ValorGeraNfce(it, "valfrete");
    p.vSeg = 0;
    p.vDesc = ValorGeraNfce(it, "desconto");
    p.vOutro = ValorGeraNfce(it, "outrasdespesas");
    p.indBemMovelUsado = dfe::tieNao;
    det.vItem = 0;
    PreencheImportacao(nota_, p);
    PreencheCombustivel(it, TextoGeraNfce(nota_, "ufclie"), TextoGeraNfce(P(), "uf"), false, p);
  }

  void Servico(nfe::TDetCollectionItem& det) { det.Imposto.ISSQN.Limpar(); }

  void Mercadoria(nfe::TDetCollectionItem& det) {
    const db::TQuery& it = m_.itens;
    const std::string st = rtl::Trim(TextoGeraNfce(it, "situa_tribut"));
    if (st.empty())
      throw EGeraNFCe(
          "Atenção! a situação tributária do produto é de preenchimento obrigatório!");
    nfe::TICMS& icms = det.Imposto.ICMS;
    icms.modBC = nfe::dbiValorOperacao;
    if (Simples() && st != "61")
      icms.CSOSN = dfe::StrToCSOSNIcms(st);
    else
      icms.CST = dfe::StrToCSTIcms(st);
    icms.orig = dfe::StrToOrigemMercadoria(rtl::Trim(TextoGeraNfce(it, "origem_mercadoria")));
    icms.vBC = ValorGeraNfce(it, "baseicms") > Currency(0) ? ValorGeraNfce(it, "baseicms") : Currency(0);
    icms.pICMS = ValorGeraNfce(it, "icms");
    icms.vICMS = ValorGeraNfce(it, "valoricms");
    icms.vICMSOp = 0;
    if (icms.CST == dfe::cst51 && ValorGeraNfce(it, "valoricmsop") > Currency(0))
      icms.vICMSOp = ValorGeraNfce(it, "valoricmsop");
    icms.qBCMonoRet = ValorGeraNfce(it, "qbcmonoret");
    icms.adRemICMSRet = ValorGeraNfce(it, "adremicmsret");
    icms.vICMSMonoRet = ValorGeraNfce(it, "vicmsmonoret");
    icms.modBCST = nfe::dbisMargemValorAgregado;
    if (st == "41" || st == "60") {
      icms.vBCSTDest = 0;
      icms.vBCSTRet = 0;
      icms.vICMSSTDest = 0;
      icms.vICMSSTRet = 0;
    } else if (st == "500") {
      icms.vBCSTRet = ValorGeraNfce(it, "baseicmsst");
      icms.vICMSSTRet = ValorGeraNfce(it, "valoricmsst");
    } else {
      icms.pMVAST = ValorGeraNfce(it, "margemlucro");
      icms.pRedBCST = ValorGeraNfce(it, "reducao");
      icms.vBCST = ValorGeraNfce(it, "baseicmsst");
      icms.pICMSST = ValorGeraNfce(it, "icmsst");
      icms.vICMSST = ValorGeraNfce(it, "valoricmsst");
      icms.pRedBC = ValorGeraNfce(it, "reducao");
    }
    if (Simples() && st == "101") {
      db::TQuery q;
      AbreGeraNfce(q,
           "select aliquota from tabela_aliquota_simples where empresa = :empresa\n"
           "  and year(data) = year(current_date) and month(data) = month(current_date)",
           {{"empresa", Empresa()}});
      if (q.IsEmpty())
        throw rtl::Exception(
            "A tabela de aliquota do simples nacional não está preenchida! Favor preencher "
            "para poder continuar!");
      icms.pCredSN = ValorGeraNfce(q, "aliquota");
      icms.vCredICMSSN = ValorGeraNfce(it, "total") * icms.pCredSN / 100;
    }

    PreencheII(it, det);
    det.Imposto.PIS.CST = dfe::StrToCSTPis(rtl::Trim(TextoGeraNfce(it, "situa_tribut_pis")));
    det.Imposto.COFINS.CST = dfe::StrToCSTCofins(rtl::Trim(TextoGeraNfce(it, "situa_tribut_cofins")));
    PreenchePISCOFINS(it, det);
  }

  void Totais() {
    nfe::TTotal& t = n_->Total;
    const auto v = [this](const char* campo) { return ValorGeraNfce(nota_, campo); };
    nfe::TICMSTot& icms = t.ICMSTot;
    icms.vBC = v("basecalculoicms");
    icms.vICMS = v("valoricms");
    icms.vBCST = v("baseicmssubstituicao");
    icms.vST = v("valoricmssubstituicao");
    icms.vProd = v("totalproduto");
    icms.vNF = v("total");
    icms.qBCMonoRet = v("qbcmonoret");
    icms.vICMSMonoRet = v("vicmsmonoret");
    icms.vIPI = v("totalipi");
    icms.vPIS = v("totalpis");
    icms.vCOFINS = v("totalcofins");
    icms.vII = v("totalii");
    icms.vFrete = v("valorfrete");
    icms.vSeg = v("valorseguro");
    icms.vDesc = v("valordesconto");
    icms.vOutro = v("valordespesas");
    *t.ISSQNtot = nfe::TISSQNtot{};
    *t.retTrib = nfe::TretTrib{};
    PreencheTotaisReforma(nota_, t);

    if (nota_.FieldByName("mostratributosnota").AsInteger() == 1)
      n_->InfAdic.infCpl += tributos_.Texto();
  }

  void Exportacao() { PreencheExportacao(nota_, *n_->exporta); }

  // The payment form is compared with the company's codes in this order; the first equal
  // one decides.
  void Pagamentos() {
    db::TQuery& b = m_.qbaixas_nota;
    b.Close();
    b.Open();
    const char* const formas[] = {"dinheiro", "cheque_avista", "tef",         "cartao_avista",
                                  "duplicata", "deposito",     "pix",         "assinatura",
                                  "adiantamento"};
    for (b.First(); !b.Eof(); b.Next()) {
      nfe::TpagCollectionItem& pag = n_->pag.New();
      pag.vPag = ValorGeraNfce(b, "valor") - ValorGeraNfce(b, "troco");
      const int forma = b.FieldByName("form_pagto").AsInteger();
      std::string achada;
      for (const char* f : formas)
        if (P().FieldByName(f).AsInteger() == forma) {
          achada = f;
          break;
        }
      const bool credito = TextoGeraNfce(b, "tipo") == "C";
      bool ok = false;
      if (achada == "dinheiro") {
        pag.tPag = nfe::fpDinheiro;
      } else if (achada == "cheque_avista") {
        pag.tPag = nfe::fpCheque;
      } else if (achada == "tef" || achada == "cartao_avista") {
        pag.tPag = credito ? nfe::fpCartaoCredito : nfe::fpCartaoDebito;
        pag.CNPJ = Digitos(TextoGeraNfce(b, "cnpj_bandeira"));
        pag.tBand = nfe::StrToBandeiraCartao(ok, rtl::Trim(TextoGeraNfce(b, "codigo_bandeira")));
        if (achada == "tef") {
          pag.tpIntegra = dfe::tiPagIntegrado;
          pag.indPag = IndicadorPagamento(b.FieldByName("condicao").AsInteger());
          pag.cAut = TextoGeraNfce(b, "tef_nsu");
        } else {
          pag.tpIntegra = dfe::tiPagNaoIntegrado;
          pag.cAut = TextoGeraNfce(b, "numero_cartao");
        }
      } else if (achada == "duplicata") {
        pag.tPag = nfe::fpCreditoLoja;
      } else if (achada == "deposito") {
        pag.tPag = nfe::fpDepositoBancario;
      } else if (achada == "pix") {
        pag.tPag = nfe::fpPagamentoInstantaneoEstatico;
      } else if (achada == "assinatura") {
        pag.tPag = nfe::fpCartaoCredito;
      } else if (achada == "adiantamento" || forma != 0) {
        pag.tPag = nfe::fpOutro;
        pag.xPag = TextoGeraNfce(b, "descforma");
      } else {
        pag.tPag = nfe::fpSemPagamento;
      }
    }
  }

  static nfe::TpcnIndicadorPagamento IndicadorPagamento(int condicao) {
    switch (condicao) {
      case 0: return nfe::ipVista;
      case 1: return nfe::ipPrazo;
      case 2: return nfe::ipOutras;
      default: return nfe::ipNenhum;
    }
  }

  nfe::TRUViNFe& componente_;
  const TOpcoesNFCe& opcoes_;
  common::TCADNFE& m_;
  db::TQuery& nota_;
  nfe::TNFe* n_ = nullptr;
  TTributosAproximados tributos_;
};

}  // namespace

bool GeraNFCe(nfe::TRUViNFe& componente, const TOpcoesNFCe& opcoes) {
  try {
    TConstrutor(componente, opcoes).Executar();
    return true;
  } catch (const EGeraNFCe& e) {
    CADNFE().nota.Close();
    if (!opcoes.interativo) throw;
    common::MensagemFalha(e.Message);
    return false;
  } catch (...) {
    CADNFE().nota.Close();
    throw;
  }
}

std::string MontaObsICMSSTNFCe() {
  const db::TQuery& nota = CADNFE().nota;
  if (!nota.Active() || nota.IsEmpty() || TextoGeraNfce(nota, "consum_final") != "S") return {};
  const bool mt = TextoGeraNfce(nota, "uf") == "MT";
  db::TQuery& q = common::Cad().Qaux;
  q.SetConnection(&common::Cad().erp);
  q.Close();
  q.SetSQL("select * from items_nota where cod_nota = :codigo order by codigo");
  q.ParamByName("codigo").SetAsInteger(nota.FieldByName("codigo").AsInteger());
  q.Open();
  struct TFecha {
    db::TQuery& q;
    ~TFecha() { q.Close(); }
  } fecha{q};
  long double somaBase = 0, somaValor = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    const long double icmsst = q.FieldByName("icmsst").AsExtended();
    if (icmsst <= 0) continue;
    const long double icms = q.FieldByName("icms").AsExtended();
    const long double reducao = q.FieldByName("reducao").AsExtended();
    const long double ipi = q.FieldByName("ipi").AsExtended();
    const long double base = q.FieldByName("quantidade").AsExtended() *
                                 q.FieldByName("valor").AsExtended() -
                             q.FieldByName("desconto").AsExtended();
    const long double reduzida = reducao > 0 ? base - base * reducao / 100 : base;
    const long double proprio = reduzida * icms / 100;
    const long double valorIpi = ipi > 0 ? base * ipi / 100 : 0;
    long double baseST = 0, valorST = 0;
    if (!mt) {
      baseST = reduzida + valorIpi;
      const long double margem = q.FieldByName("margemlucro").AsExtended();
      if (margem > 0) baseST += baseST * margem / 100;
      valorST = baseST * icmsst / 100 - proprio;
    } else {
      const long double aliqproduto = q.FieldByName("aliqproduto").AsExtended();
      const long double x = base + valorIpi;
      baseST = (aliqproduto * x / 100 + x * icms / 100) / icmsst * 100;
      valorST = aliqproduto * base / 100;
    }
    somaBase += baseST;
    somaValor += valorST;
  }
  if (somaBase <= 0 || somaValor <= 0) return {};
  return " Base de ICMS S.T: " + rtl::FormatFloat("#,##0.00", somaBase) +
         " - ICMS S.T: " + rtl::FormatFloat("#,##0.00", somaValor) + ";";
}

}  // namespace emission
