// The RPS and DPS builders of the NFS-e actions: one service note of the current `nota`
// row, its items, instalments and the company's parameters into the component's list.
#include <cmath>
#include <exception>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/numeracao.h"
#include "common/texto.h"
#include "common/valores.h"
#include "emission/acoes_nfse.h"
#include "emission/acoes_nfse_internal.h"
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace emission {

using namespace nfse;
using nfsei::Inteiro;
using nfsei::Moeda;
using nfsei::Numero;
using nfsei::Texto;

namespace nfsei {

std::string Texto(const db::TDataSet& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return "";
  const db::TField* f = d.FindField(campo);
  return f ? f->AsString() : "";
}

double Numero(const db::TDataSet& d, const char* campo) {
  if (!d.Active() || d.IsEmpty()) return 0;
  const db::TField* f = d.FindField(campo);
  return f && !f->IsNull() ? f->AsFloat() : 0;
}

int Inteiro(const db::TDataSet& d, const char* campo) {
  return rtl::StrToIntDef(rtl::Trim(Texto(d, campo)), 0);
}

std::string Moeda(double v) {
  return rtl::FormatFloat("#,##0.00", v, rtl::TFormatSettings::Brazil());
}

bool PadraoNacional() {
  return rtl::Trim(Texto(common::CADNFE().qparametros_nota, "layout")) == "ABRASF";
}

void Aviso(const std::string& texto, std::string& mensagem) {
  mensagem += (mensagem.empty() ? "" : "\r") + texto;
  common::MensagemAlerta(texto);
}

}  // namespace nfsei

namespace {

bool Em(TnfseProvedor p, std::initializer_list<TnfseProvedor> lista) {
  for (TnfseProvedor x : lista)
    if (x == p) return true;
  return false;
}

// One note item per invoice item, no federal retention.
bool Itemizado(TnfseProvedor p, TVersaoNFSe v) {
  return Em(p, {proAgili, proAssessorPublico, proBauhaus, proCTA, proCTAConsult, proEloTech,
                proEquiplano, proFacundo, proFGMaiss, profintelISS, proGoverna, proInfisc, proIPM,
                proISSDSF, proRLZ, proSimple, proSimplISS, proSmarAPD, proSoftPlan,
                proWebFisco}) ||
         (p == proEL && v == ve100);
}

double Arred(double v) { return common::ArredondaValor(-2, v); }

// Digits of a telephone: DDD and number.
void Telefone(const std::string& fone, TContato& c, bool semDDDNoNumero) {
  const std::string d = rtl::Trim(common::SoNumeros(fone));
  c.DDD = d.substr(0, 2);
  c.Telefone = semDDDNoNumero ? (d.size() > 2 ? d.substr(2) : "") : d;
}

TnfseSituacaoTributaria IssRetidoDe(int situacao, TnfseSituacaoTributaria atual) {
  switch (situacao) {
    case 1: return stRetencao;
    case 2: return stNormal;
    case 3: return stSubstituicao;
    case 4: return stNenhum;
    default: return atual;
  }
}

TnfseResponsavelRetencao Responsavel(int r) {
  switch (r) {
    case 2: return rtPrestador;
    case 3: return rtIntermediario;
    case 4: return rtNenhum;
    default: return rtTomador;
  }
}

// What the two builders share of the start: the rows, the checks, the lot and the number.
struct TInicio {
  nfse::TNotaFiscal* nota = nullptr;
  std::string lote;
  std::string numero;
};

bool Inicia(TRUViNFSeX& nfse, std::string& mensagem, TInicio& inicio) {
  common::TCADNFE& m = common::CADNFE();
  m.qparametros.Close();
  m.qparametros.Open();
  m.nota.Close();
  m.nota.Open();
  m.nota.First();
  if (m.nota.IsEmpty()) {
    nfsei::Aviso("Atenção! Não foram encontrados registro para a nota", mensagem);
    m.nota.Close();
    return false;
  }
  if (Inteiro(m.nota, "natureza") == 0) {
    nfsei::Aviso("Atenção! A natureza da operação não está definida na nota.", mensagem);
    m.nota.Close();
    return false;
  }
  TNotasFiscais& notas = nfse.NotasFiscais();
  notas.Clear();
  const int lote = Inteiro(m.qparametros, "loteservico");
  inicio.lote = lote == 0 ? "1" : std::to_string(lote);
  notas.NumeroLote = inicio.lote;
  notas.Transacao = true;
  inicio.nota = &notas.New();
  const std::string numero = rtl::Trim(Texto(m.nota, "nota"));
  inicio.numero = rtl::StrToIntDef(numero, 0) != 0
                      ? numero
                      : common::ProximoNumeroNota(Texto(m.nota, "tipo"), Texto(m.nota, "serie"),
                                                  Inteiro(m.nota, "codigo"),
                                                  Inteiro(m.nota, "empresa"));
  return true;
}

// The identification fields both layouts fill alike.
void Identificacao(TRUViNFSeX& nfse, TNFSe& n, const TInicio& inicio) {
  common::TCADNFE& m = common::CADNFE();
  const db::TQuery& par = m.qparametros;
  n.verAplic = common::Cad()._versao;
  n.SituacaoTrib = tsTributadaNoPrestador;
  n.Situacao = 1;
  n.Numero = inicio.numero;
  n.InfID.ID = Texto(m.nota, "codigo");
  n.cNFSe = Inteiro(m.nota, "codigo");
  n.NumeroLote = inicio.lote;
  n.IdentificacaoRps.Tipo = trRPS;
  n.OptanteSimplesNacional = Inteiro(par, "tipoempresa") == 0 ? snSim : snNao;
  const std::string optante = rtl::Trim(Texto(m.qparametros_nota, "optante_padrao"));
  if (optante == "0") n.OptanteSN = osnNaoOptante;
  else if (optante == "1") n.OptanteSN = osnOptanteMEI;
  else if (optante == "2") n.OptanteSN = osnOptanteMEEPP;
  n.IncentivadorCultural = Inteiro(par, "insentivocultural") == 0 ? snSim : snNao;
  n.PercentualCargaTributaria = n.ValorCargaTributaria = 0;
  n.PercentualCargaTributariaMunicipal = n.ValorCargaTributariaMunicipal = 0;
  n.PercentualCargaTributariaEstadual = n.ValorCargaTributariaEstadual = 0;
  n.Producao = nfse.Configuracoes().WebServices().Ambiente() == dfe::taHomologacao ? snNao : snSim;
  n.StatusRps = rtl::Trim(Texto(m.nota, "status")) == "C" ? srCancelado : srNormal;
}

// The discrimination's table, the item total check, the tax-transparency line and the
// instalments; for itemised providers one service item per row. False when an item's total
// does not match (the message names it).
bool Discriminacao(TNFSe& n, bool itemizado, bool nacional, TnfseProvedor provedor,
                   std::string& mensagem) {
  common::TCADNFE& m = common::CADNFE();
  const db::TQuery& par = m.qparametros;
  std::string& d = n.Servico.Discriminacao;
  auto esq = [](const std::string& t, int n) { return common::Epacaos(t, n, "E", "."); };
  auto dir = [](const std::string& t, int n) { return common::Epacaos(t, n, "D", "."); };

  m.qordem.Close();
  m.qordem.ParamByName("pedido").SetAsInteger(Inteiro(m.nota, "movimento"));
  m.qordem.Open();
  m.qparcelas.Close();
  m.qparcelas.ParamByName("nota").SetAsInteger(Inteiro(m.nota, "codigo"));
  m.qparcelas.Open();
  if (Inteiro(m.qordem, "codigo") > 0)
    d = " OS: " + Texto(m.qordem, "codigo") + " " + Texto(m.qordem, "nomeproduto") +
        " MARCA: " + Texto(m.qordem, "descmarca") + " MODELO: " + Texto(m.qordem, "descmodelo") +
        " SERIE: " + Texto(m.qordem, "serie") + " PATRIMONIO: " + Texto(m.qordem, "patrimonio") +
        " ID: " + Texto(m.qordem, "identificacao") + ";";
  m.qordem.Close();

  const bool semValor = Inteiro(par, "item_semvalor_notaservico") != 0;
  if (semValor)
    d += esq("QTDE", 6) + "." + esq("DESCRICAO", 130) + ";";
  else
    d += esq("QTDE", 6) + "." + esq("DESCRICAO", 60) + "." + dir("VALOR UNIT", 15) + "." +
         dir("DESCONTO", 15) + "." + dir("VALOR TOTAL", 15) + ";";

  const int tipopedido = Inteiro(par, "tipopedido");
  const bool controlaLote = rtl::Trim(Texto(par, "controlalote")) == "S";
  const double aliquota = n.Servico.Valores.Aliquota;
  double federal = 0, municipal = 0;
  std::string fonte;
  db::TQuery& itens = m.itens;
  itens.Close();
  itens.Open();
  for (itens.First(); !itens.Eof(); itens.Next()) {
    std::string adicao, obs = Texto(itens, "observacao") + ";";
    if (tipopedido == 14 && controlaLote) {
      adicao = Texto(itens, "observacao");
      obs.clear();
    } else if (tipopedido == 14) {
      adicao = Texto(itens, "descsituacao");
    }
    std::string descricao = Texto(itens, "descproduto");
    if (descricao.empty()) descricao = Texto(itens, "nomeproduto");
    if (!adicao.empty()) descricao += " " + adicao;
    if (Inteiro(par, "mesanoreferencia") == 1)
      descricao += " Ref mês " + rtl::FormatDateTime("mm/yyyy", n.DataEmissao);
    const double qtd = Numero(itens, "quantidade"), valor = Numero(itens, "valor"),
                 desconto = Numero(itens, "desconto"), total = Numero(itens, "total");
    const std::string qtdTexto = rtl::FormatFloat("0.####", qtd, rtl::TFormatSettings::Brazil());
    if (semValor)
      d += esq(qtdTexto, 6) + "." + esq(descricao, 130) + ";" + obs;
    else
      d += esq(qtdTexto, 6) + "." + esq(descricao, 60) + "." + dir(Moeda(valor), 15) + "." +
           dir(Moeda(desconto), 15) + "." + dir(Moeda(total), 15) + ";" + obs;

    if (Moeda(Arred(qtd * valor - desconto)) != Moeda(total)) {
      nfsei::Aviso("Atenção! O total do item " + Texto(itens, "nomeproduto") +
                       " está incorreto! Favor recalcular a nota para poder continuar!" +
                       (nacional ? "" : " "),
                   mensagem);
      itens.Close();
      return false;
    }

    if (itemizado) {
      TItemServicoCollectionItem& s = n.Servico.ItemServico.New();
      s.Descricao = descricao;
      s.CodServ = s.CodLCServ = Texto(itens, "produto");
      s.CodigoCnae = Texto(par, "cnae");
      s.TipoUnidade = tuQtde;
      s.Unidade = "UN";
      s.Quantidade = std::nearbyint(qtd);
      s.ValorUnitario = valor;
      s.ValorTotal = s.ValorTributavel = total;
      s.QtdeDiaria = s.ValorTaxaTurismo = s.ValorDeducoes = s.AliqReducao = s.ValorReducao = 0;
      s.DescontoCondicionado = 0;
      s.xJustDeducao.clear();
      s.DescontoIncondicionado = Numero(m.nota, "valordesconto");
      s.BaseCalculo = s.ValorTotal - s.ValorDeducoes - s.DescontoIncondicionado;
      s.Aliquota = aliquota;
      s.ValorISS = Numero(m.nota, "valorissqn");
      s.ValorISSRetido =
          n.Servico.Valores.IssRetido == stNormal ? 0 : Arred(Numero(m.nota, "valorissqn"));
      s.ItemListaServico = common::SoNumeros(Texto(itens, "class_fiscal"));
      s.Tributavel = snSim;
      if (provedor == proIPM) s.TribMunPrestador = snNao;
      s.CodMunPrestacao = Texto(par, "cidcod");
      s.SituacaoTributaria = 0;
    } else {
      m.qibpt.Close();
      m.qibpt.ParamByName("ncm").SetAsString(Texto(itens, "ncm"));
      m.qibpt.ParamByName("ex").SetAsString(Texto(itens, "ex"));
      m.qibpt.ParamByName("empresa").SetAsInteger(Inteiro(par, "empresa"));
      m.qibpt.Open();
      const int origem = Inteiro(itens, "origem_mercadoria");
      const bool importado = origem != 0 && origem != 3 && origem != 4 && origem != 5;
      federal += total * Numero(m.qibpt, importado ? "aliquota_importada" : "aliquota_nacional") / 100;
      municipal += total * Numero(m.qibpt, "aliquota_munic") / 100;
      const std::string f = Texto(m.qibpt, "fonte");
      fonte = f.empty() ? "" : "Fonte: " + f + " " + Texto(par, "uf") + "   " + Texto(m.qibpt, "chave");
      m.qibpt.Close();
    }
  }
  itens.Close();

  if (!itemizado && Inteiro(m.nota, "mostratributosnota") == 1 && !fonte.empty())
    d += "Trib aprox R$: " + Moeda(federal) + " Federal e " + Moeda(municipal) +
         " pelos Serviços " + fonte;
  if (!m.qparcelas.IsEmpty()) {
    d += "FORMA PAGTO: ; ";
    for (m.qparcelas.First(); !m.qparcelas.Eof(); m.qparcelas.Next())
      d += " " + Texto(m.qparcelas, "parcela") + " VENC " +
           rtl::FormatDateTime("dd-mm-yyyy", m.qparcelas.FieldByName("vencimento").AsDateTime()) +
           " R$" + Moeda(Numero(m.qparcelas, "valor")) + "; ";
  }
  m.qparcelas.Close();
  d += Texto(m.nota, "dadosadicionais");
  return true;
}

// The first item's row, read before the discrimination reopens the items.
struct TPrimeiroItem {
  std::string situa_tribut, cod_nbs, cclass_trib, indop, cst_ibs_cbs, cclasstrib, cstreg,
      cclasstribeg, ccredpres_ibs, class_fiscal;
  double iss = 0, pis = 0, cofins = 0, aliqibsuf = 0, aliqibsmun = 0, aliqcbs = 0;
};

TPrimeiroItem PrimeiroItem() {
  db::TQuery& itens = common::CADNFE().itens;
  itens.Close();
  itens.Open();
  itens.First();
  TPrimeiroItem p;
  p.situa_tribut = Texto(itens, "situa_tribut");
  p.cod_nbs = Texto(itens, "cod_nbs");
  p.cclass_trib = Texto(itens, "cclass_trib");
  p.indop = Texto(itens, "indop");
  p.cst_ibs_cbs = rtl::Trim(Texto(itens, "cst_ibs_cbs"));
  p.cclasstrib = Texto(itens, "cclasstrib");
  p.cstreg = rtl::Trim(Texto(itens, "cstreg"));
  p.cclasstribeg = Texto(itens, "cclasstribeg");
  p.ccredpres_ibs = rtl::Trim(Texto(itens, "ccredpres_ibs"));
  p.class_fiscal = Texto(itens, "class_fiscal");
  p.iss = Numero(itens, "iss");
  p.pis = Numero(itens, "pis");
  p.cofins = Numero(itens, "cofins");
  p.aliqibsuf = Numero(itens, "aliqibsuf");
  p.aliqibsmun = Numero(itens, "aliqibsmun");
  p.aliqcbs = Numero(itens, "aliqcbs");
  itens.Close();
  return p;
}

void Prestador(TNFSe& n, bool nacional, TnfseProvedor provedor) {
  const db::TQuery& par = common::CADNFE().qparametros;
  TDadosPrestador& p = n.Prestador;
  p.IdentificacaoPrestador.CpfCnpj = common::SoNumeros(Texto(par, "cnpj"));
  p.IdentificacaoPrestador.InscricaoMunicipal =
      nacional ? "" : common::SoNumeros(Texto(par, "insc_municipal"));
  p.IdentificacaoPrestador.InscricaoEstadual = common::SoNumeros(Texto(par, "insc_estadual"));
  p.RazaoSocial = Texto(par, "razao");
  p.NomeFantasia = Texto(par, "fantasia");
  p.cUF = dfe::UFToCodigoUF(Texto(par, "uf"));
  p.Endereco.Endereco = Texto(par, "endereco");
  p.Endereco.Numero = Texto(par, "numero");
  p.Endereco.Bairro = Texto(par, "bairro");
  p.Endereco.CodigoMunicipio = Texto(par, "cidcod");
  p.Endereco.xMunicipio = Texto(par, "cidade");
  p.Endereco.UF = Texto(par, "uf");
  p.Endereco.CEP = nacional ? common::SoNumeros(Texto(par, "cep")) : Texto(par, "cep");
  p.Endereco.CodigoPais = 1058;
  p.Endereco.xPais = "BRASIL";
  Telefone(Texto(par, "fone"), p.Contato,
           !nacional && (provedor == proCTAConsult || provedor == proSigep));
  p.Contato.Email = Texto(par, "email");
}

void Tomador(TNFSe& n, bool nacional, TnfseProvedor provedor) {
  common::TCADNFE& m = common::CADNFE();
  const db::TQuery& nota = m.nota;
  TDadosTomador& t = n.Tomador;
  t.AtualizaTomador = snNao;
  t.TomadorExterior = snNao;
  if (rtl::Trim(Texto(nota, "fisicajuridica")) == "0")
    t.IdentificacaoTomador.Tipo = tpPF;
  else if (Texto(nota, "cidade") != Texto(m.qparametros, "cidcod"))
    t.IdentificacaoTomador.Tipo = tpPJforaMunicipio;
  else
    t.IdentificacaoTomador.Tipo = tpPJdoMunicipio;
  const std::string doc = common::SoNumeros(Texto(nota, "cnpj"));
  t.IdentificacaoTomador.CpfCnpj = doc.empty() ? "00000000000" : doc;
  if (!rtl::Trim(Texto(nota, "ins_municipal")).empty())
    t.IdentificacaoTomador.InscricaoMunicipal = common::SoNumeros(Texto(nota, "ins_municipal"));
  if (!rtl::Trim(Texto(nota, "inscricao")).empty())
    t.IdentificacaoTomador.InscricaoEstadual = common::SoNumeros(Texto(nota, "inscricao"));
  t.RazaoSocial = Texto(nota, "razao");
  TEndereco& e = t.Endereco;
  e.EnderecoInformado = !nacional && provedor == proIPM ? snoSim : snoNenhum;
  e.TipoLogradouro = "RUA";
  e.Endereco = Texto(nota, "logradouro");
  e.Numero = Texto(nota, "num");
  e.Complemento = Texto(nota, "complemento");
  e.TipoBairro = "BAIRRO";
  e.Bairro = Texto(nota, "bairro");
  e.CodigoMunicipio = Texto(nota, "cidade");
  e.UF = Texto(nota, "ufclie");
  e.CEP = common::SoNumeros(Texto(nota, "cep"));
  e.xMunicipio = Texto(nota, "cidadeclie");
  e.CodigoPais = 1058;
  e.xPais = "BRASIL";
  Telefone(Texto(nota, "fone1"), t.Contato,
           !nacional && (provedor == proCTAConsult || provedor == proSigep));
  const std::string email = Texto(nota, "email");
  t.Contato.Email = email.substr(0, email.find(';'));
}

// Any error while building reaches the operator with its cause and gives false.
template <class F>
bool Protegido(const char* prefixo, std::string& mensagem, F&& f) {
  try {
    return f();
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    nfsei::Aviso(std::string(prefixo) + e.what(), mensagem);
    return false;
  }
}

}  // namespace

bool GeraRPS(TRUViNFSeX& nfse, bool& erroTotalItem, std::string& mensagem) {
  erroTotalItem = false;
  return Protegido("Erro ao gerar nota para envio: ", mensagem, [&] {
    TInicio inicio;
    if (!Inicia(nfse, mensagem, inicio)) return false;
    common::TCADNFE& m = common::CADNFE();
    const db::TQuery& par = m.qparametros;
    const db::TQuery& nota = m.nota;
    const TGeralConfNFSe& g = nfse.Configuracoes().Geral();
    const TnfseProvedor provedor = g.Provedor();
    const bool homologacao = nfse.Configuracoes().WebServices().Ambiente() == dfe::taHomologacao;
    TNFSe& n = inicio.nota->NFSe();

    n.TipoRecolhimento = "1";
    Identificacao(nfse, n, inicio);
    n.IdentificacaoRps.Numero = inicio.numero;
    n.SeriePrestacao = Em(provedor, {proISSDSF, proSiat}) ? "99" : "1";
    if (provedor == proPadraoNacional) n.IdentificacaoRps.Serie = "900";
    else if (Em(provedor, {proBetha, proISSDSF, proSiat})) n.IdentificacaoRps.Serie = "NF";
    else if (provedor == proISSNet) n.IdentificacaoRps.Serie = homologacao ? "8" : "1";
    else if (provedor == proSudoeste) n.IdentificacaoRps.Serie = "E";
    else if (provedor == proSystemPro) n.IdentificacaoRps.Serie = "RPP";
    else n.IdentificacaoRps.Serie = "1";
    n.DataEmissao = n.DataEmissaoRps = n.Competencia = rtl::Now();
    n.NaturezaOperacao = provedor == proThema ? no51 : no1;
    n.RegimeEspecialTributacao =
        provedor == proPadraoNacional
            ? retNenhum
            : static_cast<TnfseRegimeEspecialTributacao>(Inteiro(par, "regimetributacaoservico"));

    TValores& v = n.Servico.Valores;
    const TPrimeiroItem primeiro = PrimeiroItem();
    v.ValorServicos = Numero(nota, "totalservico");
    v.AliquotaInss = 0;
    v.RetidoInss = snNao;
    v.ValorInss = Numero(nota, "totalinss");
    if (provedor == proSystemPro) v.QtdeDiaria = v.ValorTaxaTurismo = 0;
    v.IssRetido = IssRetidoDe(Inteiro(nota, "situacaotributaria"), v.IssRetido);
    double aliquota = Numero(nota, "aliquotaiss");
    if (Texto(par, "cidcod") == "4106902") aliquota /= 100;
    v.Aliquota = Arred(aliquota);
    if (Texto(par, "cidcod") != "4126256" && !nfsei::PadraoNacional()) {
      v.ValorIss = Numero(nota, "valorissqn");
      v.ValorIssRetido = v.IssRetido == stNormal ? 0 : Arred(Numero(nota, "valorissqn"));
    }
    v.OutrasRetencoes = v.DescontoCondicionado = 0;
    v.DescontoIncondicionado = Numero(nota, "valordesconto");
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.tribMun.tribISSQN = tiOperacaoTributavel;
    v.tribMun.cPaisResult = 0;
    if (provedor != proEloTech) v.tribFed.CST = cst01;
    v.tribFed.vBCPisCofins = v.BaseCalculo;
    v.tribFed.pAliqPis = primeiro.pis;
    v.tribFed.pAliqCofins = primeiro.cofins;
    v.tribFed.vPis = Numero(nota, "totalpis");
    v.tribFed.vCofins = Numero(nota, "totalcofins");
    v.tribFed.tpRetPisCofins = trpcNaoRetido;
    v.tribFed.vRetIRRF = v.ValorIr = Numero(nota, "totalir");
    v.tribFed.vRetCSLL = v.ValorCsll = Numero(nota, "totcsll");
    v.ValorLiquidoNfse = v.ValorServicos - v.tribFed.vPis - v.tribFed.vCofins - v.ValorIr -
                         v.ValorInss - v.ValorCsll - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
    if (provedor == proInfisc) {
      v.ValorServicos = Numero(nota, "totalservico");
      v.DescontoIncondicionado = v.OutrosDescontos = 0;
      v.ValorLiquidoNfse = v.ValorServicos -
                           (v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll) -
                           v.OutrasRetencoes - v.ValorIssRetido - v.DescontoIncondicionado -
                           v.DescontoCondicionado;
    }

    const bool itemizado = Itemizado(provedor, g.Versao());
    if (itemizado) {
      v.RetidoPis = v.RetidoCofins = v.RetidoInss = v.RetidoIr = v.RetidoCsll = snNao;
      v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
    }
    n.Servico.ItemListaServico =
        itemizado ? common::SoNumeros(primeiro.class_fiscal) : primeiro.class_fiscal;
    if (!Discriminacao(n, itemizado, false, provedor, mensagem)) {
      erroTotalItem = true;
      return true;
    }

    TDadosServico& s = n.Servico;
    s.ResponsavelRetencao = Responsavel(Inteiro(nota, "respretencao"));
    if (Em(provedor, {proPadraoNacional, proIPM, proSystemPro})) s.CodigoTributacaoMunicipio = "";
    else if (provedor == proCenti) s.CodigoTributacaoMunicipio = "0901";
    else if (provedor == proISSSalvador) s.CodigoTributacaoMunicipio = "0901001";
    else if (provedor == proISSSJP) s.CodigoTributacaoMunicipio = "631940000";
    else {
      const std::string c = Texto(par, "codigotributacaomunicipio");
      s.CodigoTributacaoMunicipio = c.empty() ? "0" : c;
    }
    if (Em(provedor, {proCTAConsult, proISSDSF, proSiat})) s.CodigoCnae = "452000200";
    else if (provedor == proSystemPro) s.CodigoCnae = "";
    else {
      const std::string c = Texto(par, "cnae");
      s.CodigoCnae = c.empty() ? "0" : c;
    }
    s.CodigoMunicipio = Texto(par, "cidcod");
    s.UFPrestacao = Texto(par, "uf");
    s.ExigibilidadeISS = static_cast<TnfseExigibilidadeISS>(Inteiro(par, "exigibilidadeiss"));
    s.CodigoPais = 1058;
    s.MunicipioIncidencia = Inteiro(par, "cidcod");
    s.TipoLancamento = Inteiro(par, "tipoempresa") == 0 ? tlSimplesNacional : tlDevidoNoMunicPrestador;

    Prestador(n, false, provedor);
    Tomador(n, false, provedor);
    if (provedor == proBetha) {
      n.CondicaoPagamento.Condicao = cpAVista;
      n.CondicaoPagamento.QtdParcela = 1;
      TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
      p.Parcela = "1";
      p.DataVencimento = rtl::Date() + 30;
      p.Valor = v.ValorLiquidoNfse / n.CondicaoPagamento.QtdParcela;
    }
    return true;
  });
}

bool GeraDPSPadraoNacional(TRUViNFSeX& nfse, bool& erroTotalItem, std::string& mensagem) {
  erroTotalItem = false;
  return Protegido("Erro ao gerar nota para envio (Padrão Nacional): ", mensagem, [&] {
    TInicio inicio;
    if (!Inicia(nfse, mensagem, inicio)) return false;
    common::TCADNFE& m = common::CADNFE();
    const db::TQuery& par = m.qparametros;
    const db::TQuery& nota = m.nota;
    TNFSe& n = inicio.nota->NFSe();

    Identificacao(nfse, n, inicio);
    n.IdentificacaoRps.Numero = std::to_string(rtl::StrToIntDef(inicio.numero, 0));
    n.IdentificacaoRps.Serie = "900";
    // The national environment refuses a DPS dated after its own clock.
    n.DataEmissao = n.DataEmissaoRps = rtl::Now() - 1.0 / 1440;
    n.Competencia = rtl::Now();
    n.NaturezaOperacao = no1;
    n.RegimeEspecialTributacao = retNenhum;

    const TPrimeiroItem primeiro = PrimeiroItem();
    TValores& v = n.Servico.Valores;
    const int situacao = Inteiro(nota, "situacaotributaria");
    v.ValorServicos = Numero(nota, "totalservico");
    v.AliquotaInss = 0;
    v.RetidoInss = snNao;
    v.ValorInss = Numero(nota, "totalinss");
    v.IssRetido = IssRetidoDe(situacao, v.IssRetido);
    v.Aliquota = Arred(Numero(nota, "aliquotaiss"));
    v.ValorIss = Numero(nota, "valorissqn");
    v.ValorIssRetido = v.IssRetido == stNormal ? 0 : Arred(Numero(nota, "valorissqn"));
    v.OutrasRetencoes = v.DescontoCondicionado = 0;
    v.DescontoIncondicionado = Numero(nota, "valordesconto");
    v.BaseCalculo = v.ValorServicos - v.ValorDeducoes - v.DescontoIncondicionado;
    v.tribMun.tribISSQN = tiOperacaoTributavel;
    v.tribMun.cPaisResult = 0;
    v.tribMun.tpImunidade = timNenhum;
    v.tribMun.tpRetISSQN = situacao == 1   ? trRetidoPeloTomador
                           : situacao == 3 ? trRetidoPeloIntermediario
                                           : trNaoRetido;
    const bool meepp = n.OptanteSN == osnOptanteMEEPP;
    if (meepp && v.tribMun.tpRetISSQN != trNaoRetido) v.tribMun.pAliq = primeiro.iss;
    v.tribFed.vRetIRRF = Numero(nota, "totalir");
    v.tribFed.vRetCSLL = Numero(nota, "totcsll");
    const bool inssRetido = rtl::Trim(Texto(nota, "inss_retido")) == "S";
    if (inssRetido) v.tribFed.vRetCP = Numero(nota, "totalinss");
    if (!primeiro.situa_tribut.empty()) {
      bool ok = false;
      v.tribFed.CST = StrToCST(ok, primeiro.situa_tribut);
      if (!ok) throw rtl::EConvertError("Valor string inválido para TCST: " + primeiro.situa_tribut);
    }
    v.tribFed.vBCPisCofins = v.BaseCalculo;
    v.tribFed.pAliqPis = primeiro.pis;
    v.tribFed.pAliqCofins = primeiro.cofins;
    v.tribFed.vPis = Numero(nota, "totalpis");
    v.tribFed.vCofins = Numero(nota, "totalcofins");
    v.tribFed.tpRetPisCofins = trpcNaoRetido;
    v.totTrib.indTotTrib = indSim;
    if (!meepp) {
      v.totTrib.vTotTribFed = Numero(nota, "totalir");
      v.totTrib.vTotTribEst = 0;
      v.totTrib.vTotTribMun = Numero(nota, "valorissqn");
    }
    // The INSS counts once: as the retained contribution when it is retained, else as the
    // note's INSS amount.
    v.ValorLiquidoNfse = v.ValorServicos - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado - v.tribFed.vRetIRRF -
                         v.tribFed.vRetCSLL - (inssRetido ? v.tribFed.vRetCP : v.ValorInss);
    if (meepp) v.totTrib.pTotTribSN = primeiro.iss;
    if (primeiro.aliqibsuf > 0 || primeiro.aliqibsmun > 0 || primeiro.aliqcbs > 0) {
      v.totTrib.pTotTribFed = primeiro.aliqcbs;
      v.totTrib.pTotTribEst = primeiro.aliqibsuf;
      v.totTrib.pTotTribMun = primeiro.aliqibsmun;
    }
    n.Servico.ItemListaServico = common::SoNumeros(primeiro.class_fiscal);
    n.Servico.CodigoNBS = common::SoNumeros(primeiro.cod_nbs);
    n.Servico.cClassTrib = common::SoNumeros(primeiro.cclass_trib);
    n.Servico.INDOP = common::SoNumeros(primeiro.indop);
    if (!Discriminacao(n, false, true, proPadraoNacional, mensagem)) {
      erroTotalItem = true;
      return true;
    }

    TDadosServico& s = n.Servico;
    s.ResponsavelRetencao = Responsavel(Inteiro(nota, "respretencao"));
    s.CodigoTributacaoMunicipio = common::SoNumeros(Texto(par, "codigotributacaomunicipio"));
    const std::string cnae = common::SoNumeros(Texto(par, "cnae"));
    s.CodigoCnae = cnae.empty() ? "0" : cnae;
    if (rtl::Trim(Texto(nota, "presencial")) == "5") {
      s.CodigoMunicipio = Texto(nota, "cidade");
      s.UFPrestacao = Texto(nota, "uf");
      s.LocalPrestacao = lpForaMunicipio;
    } else {
      s.CodigoMunicipio = Texto(par, "cidcod");
      s.UFPrestacao = Texto(par, "uf");
      s.LocalPrestacao = lpMunicipio;
    }
    s.ExigibilidadeISS = static_cast<TnfseExigibilidadeISS>(Inteiro(par, "exigibilidadeiss"));
    s.CodigoPais = 1058;
    s.CodigoMunicipioLocalPrestacao = s.MunicipioIncidencia = Inteiro(par, "cidcod");
    s.TipoLancamento = Inteiro(par, "tipoempresa") == 0 ? tlSimplesNacional : tlDevidoNoMunicPrestador;

    Prestador(n, true, proPadraoNacional);
    Tomador(n, true, proPadraoNacional);

    TIBSCBSDPS& ibs = n.IBSCBS;
    ibs.finNFSe = fnfsRegular;
    ibs.indFinal = ifSim;
    ibs.cIndOp = common::SoNumeros(primeiro.indop);
    const std::string tpOper = rtl::Trim(Texto(nota, "tipooperacaogov"));
    if (!tpOper.empty()) ibs.tpOper = StrTotpOperGovNFSe(tpOper);
    const std::string ente = rtl::Trim(Texto(nota, "entidade_gov"));
    if (!ente.empty()) ibs.tpEnteGov = dfe::StrToTpEnteGov(ente);
    ibs.indDest = idTomadorAdquirenteDestinatarioIguais;
    Tvalorestrib& val = ibs.valores;
    val.IbsEstadual = primeiro.aliqibsuf;
    val.IbsMunicipal = primeiro.aliqibsmun;
    val.Cbs = primeiro.aliqcbs;
    val.ValorIbsEstadual = Arred(val.IbsEstadual * v.BaseCalculo / 100);
    val.ValorIbsMunicipal = Arred(val.IbsMunicipal * v.BaseCalculo / 100);
    val.ValorCbs = Arred(val.Cbs * v.BaseCalculo / 100);
    TgIBSCBS& g = val.trib.gIBSCBS;
    if (!primeiro.cst_ibs_cbs.empty())
      g.CST = dfe::StrToCSTIBSCBS(primeiro.cst_ibs_cbs);
    else if (val.IbsEstadual > 0 || val.IbsMunicipal > 0 || val.Cbs > 0)
      g.CST = dfe::StrToCSTIBSCBS("000");
    g.cClassTrib = primeiro.cclasstrib;
    if (!primeiro.ccredpres_ibs.empty()) g.cCredPres = dfe::StrToCCredPres(primeiro.ccredpres_ibs);
    if (!primeiro.cstreg.empty()) g.gTribRegular.CSTReg = dfe::StrToCSTIBSCBS(primeiro.cstreg);
    g.gTribRegular.cClassTribReg = primeiro.cclasstribeg;
    g.gDif.pDifUF = g.gDif.pDifMun = g.gDif.pDifCBS = 0;
    v.ValorTotalNotaFiscal =
        v.ValorServicos + val.ValorIbsEstadual + val.ValorIbsMunicipal + val.ValorCbs;
    return true;
  });
}

}  // namespace emission
