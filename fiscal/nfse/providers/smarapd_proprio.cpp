#include "fiscal/nfse/providers/smarapd_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;

namespace {

constexpr int kMaxOcorrenciasSmarAPD = 10;

std::string Digitos(const std::string& s) { return rtl::OnlyNumber(s); }

// The trimmed text between `de` (inclusive, 0-based) and `ate` (exclusive).
std::string TrechoSmarAPD(const std::string& s, std::size_t de, std::size_t ate) {
  if (de >= s.size() || ate <= de) return "";
  return rtl::Trim(s.substr(de, ate - de));
}


}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_SmarAPD::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  Opcoes().DecimalChar = ',';
}

bool TNFSeW_SmarAPD::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  TNoXml raiz = CriarElemento("nfd");
  raiz->SetNamespace(Provider().GetConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
  Document().SetRoot(std::move(raiz));
  TRUViXmlNode& e = *Document().Root();
  const TDadosTomador& t = n.Tomador;
  const TValores& v = n.Servico.Valores;

  const int numero = rtl::StrToIntDef(rtl::Trim(n.Numero), 0);
  const std::string numeronfd = numero > 0 ? n.Numero : "0";
  Campo(e, tcStr, "#1", "numeronfd", 1, 12, 1, numeronfd);
  Campo(e, tcStr, "#2", "codseriedocumento", 1, 12, 1, n.IdentificacaoRps.Serie);
  Campo(e, tcStr, "#2", "codnaturezaoperacao", 1, 12, 1,
        NaturezaOperacaoToStr(n.NaturezaOperacao));
  Campo(e, tcStr, "#2", "codigocidade", 1, 1, 1, "3");
  Campo(e, tcStr, "#2", "inscricaomunicipalemissor", 1, 11, 1,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  Campo(e, tcDatVcto, "#2", "dataemissao", 1, 21, 1, n.DataEmissao);
  Campo(e, tcStr, "#2", "razaotomador", 1, 120, 1, t.RazaoSocial);
  const std::string tppessoa = t.Endereco.CodigoMunicipio == "9999999"                ? "O"
                               : Digitos(t.IdentificacaoTomador.CpfCnpj).size() == 11 ? "F"
                                                                                      : "J";
  Campo(e, tcStr, "#2", "tppessoa", 1, 1, 1, tppessoa);
  Campo(e, tcStr, "#2", "nomefantasiatomador", 1, 120, 1, t.NomeFantasia);
  Campo(e, tcStr, "#2", "enderecotomador", 1, 50, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#2", "numeroendereco", 1, 50, 1, t.Endereco.Numero);
  Campo(e, tcStr, "#2", "cidadetomador", 1, 50, 1, t.Endereco.xMunicipio);
  Campo(e, tcStr, "#2", "estadotomador", 1, 50, 1, t.Endereco.UF);
  Campo(e, tcStr, "#2", "paistomador", 1, 50, 1, t.Endereco.xPais);
  Campo(e, tcStr, "#2", "fonetomador", 1, 50, 1, t.Contato.Telefone);
  Campo(e, tcStr, "#2", "faxtomador", 1, 60, 0, "");
  Campo(e, tcStr, "#2", "ceptomador", 1, 8, 1, Digitos(t.Endereco.CEP));
  Campo(e, tcStr, "#2", "bairrotomador", 1, 50, 1, t.Endereco.Bairro);
  Campo(e, tcStr, "#2", "emailtomador", 1, 50, 1, t.Contato.Email);
  Campo(e, tcStr, "#2", "cpfcnpjtomador", 1, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
  Campo(e, tcStr, "#2", "inscricaoestadualtomador", 1, 14, 1,
        Digitos(t.IdentificacaoTomador.InscricaoEstadual));
  Campo(e, tcStr, "#2", "inscricaomunicipaltomador", 1, 14, 0,
        Digitos(t.IdentificacaoTomador.InscricaoMunicipal));
  Campo(e, tcStr, "#2", "observacao", 1, 50, 1, n.OutrasInformacoes);

  const int parcelas = n.CondicaoPagamento.Parcelas.Count();
  if (parcelas > 0) {
    TNoXml tb = CriarElemento("tbfatura");
    for (int i = 0; i < parcelas; ++i) {
      const TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.Items(i);
      TNoXml f = CriarElemento("fatura");
      Campo(*f, tcStr, "#55", "numfatura", 1, 12, 1, p.Parcela);
      Campo(*f, tcDatVcto, "#56", "vencimentofatura", 1, 12, 1, p.DataVencimento);
      Campo(*f, tcDe2, "#57", "valorfatura", 1, 12, 1, p.Valor);
      Anexar(*tb, std::move(f));
    }
    if (parcelas > kMaxOcorrenciasSmarAPD)
      RegistrarAlerta("#54", "fatura", "",
                      "Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(kMaxOcorrenciasSmarAPD));
    Anexar(e, std::move(tb));
  }

  TNoXml tbs = CriarElemento("tbservico");
  const int itens = n.Servico.ItemServico.Count();
  const std::string retido = n.NaturezaOperacao == no400 ? "i"
                             : (v.IssRetido == stNormal || v.IssRetido == stSubstituicao)
                                 ? "false"
                                 : "true";
  for (int i = 0; i < itens; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml s = CriarElemento("servico");
    Campo(*s, tcDe2, "#55", "quantidade", 1, 15, 1, it.Quantidade);
    Campo(*s, tcStr, "#56", "descricao", 1, 255, 1, it.Descricao);
    Campo(*s, tcStr, "#57", "codatividade", 1, 20, 1, it.CodServ);
    Campo(*s, tcDe4, "#57", "valorunitario", 1, 15, 1, it.ValorUnitario);
    Campo(*s, tcDe2, "#57", "aliquota", 1, 15, 1, it.Aliquota);
    Campo(*s, tcStr, "#57", "impostoretido", 1, 5, 1, retido);
    Anexar(*tbs, std::move(s));
  }
  if (itens > kMaxOcorrenciasSmarAPD)
    RegistrarAlerta("#54", "servico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxOcorrenciasSmarAPD));
  Anexar(e, std::move(tbs));

  Campo(e, tcStr, "#2", "razaotransportadora", 1, 255, 0, n.Transportadora.xNomeTrans);
  Campo(e, tcStr, "#2", "cpfcnpjtransportadora", 1, 20, 0,
        Digitos(n.Transportadora.xCpfCnpjTrans));
  Campo(e, tcStr, "#2", "enderecotransportadora", 1, 255, 0, n.Transportadora.xEndTrans);
  Campo(e, tcStr, "#2", "tipofrete", 1, 1, 1, "2");
  Campo(e, tcStr, "#2", "quantidade", 1, 1, 0, "");
  Campo(e, tcStr, "#2", "especie", 1, 1, 0, "");
  Campo(e, tcStr, "#2", "pesoliquido", 1, 1, 1, "0");
  Campo(e, tcStr, "#2", "pesobruto", 1, 1, 1, "0");
  Campo(e, tcDe2, "#2", "pis", 1, 15, 1, v.ValorPis);
  Campo(e, tcDe2, "#2", "cofins", 1, 15, 1, v.ValorCofins);
  Campo(e, tcDe2, "#2", "csll", 1, 15, 1, v.ValorCsll);
  Campo(e, tcDe2, "#2", "irrf", 1, 15, 1, v.ValorIr);
  Campo(e, tcDe2, "#2", "inss", 1, 15, 1, v.ValorInss);
  Campo(e, tcStr, "#2", "descdeducoesconstrucao", 1, 500, 0, v.JustificativaDeducao);
  Campo(e, tcDe2, "#2", "totaldeducoesconstrucao", 1, 15, 0, v.ValorDeducoes);
  Campo(e, tcStr, "#1", "tributadonomunicipio", 1, 5, 1,
        n.TipoTributacaoRPS == ttTribnoMun ? "true" : "false");
  if (numeronfd == "0") {
    Campo(e, tcStr, "#2", "numerort", 1, 2, 1, n.IdentificacaoRps.Numero);
    Campo(e, tcStr, "#2", "codigoseriert", 1, 2, 1, n.IdentificacaoRps.Serie);
    Campo(e, tcDatVcto, "#2", "dataemissaort", 1, 21, 1, n.DataEmissaoRps);
  }
  if (n.Competencia != 0)
    Campo(e, tcStr, "#2", "fatorgerador", 1, 21, 1, rtl::FormatDateTime("mmyyyy", n.Competencia));
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_SmarAPD::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  // The kind by the root: an RPS is "nfd"; the NFS-e travels as nfdok (or in a tbnfd).
  tpXML = TipoPelaRaiz(raiz, {"nfd"}, {"nfdok", "tbnfd", "NewDataSet", "NOTA_FISCAL"},
                       Arquivo().find("nfdok") != std::string::npos);
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_SmarAPD::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  const TRUViXmlNode* nfdok = raiz.LocalName() == "nfdok" ? &raiz : Filho(&raiz, "nfdok");
  const TRUViXmlNode* dados = nullptr;
  if (raiz.LocalName() == "NOTA_FISCAL") {
    dados = &raiz;
  } else {
    const TRUViXmlNode* ds = raiz.LocalName() == "NewDataSet" ? &raiz
                             : nfdok != nullptr              ? Filho(nfdok, "NewDataSet")
                                                             : Filho(&raiz, "NewDataSet");
    dados = Filho(ds, "NOTA_FISCAL");
  }
  if (dados == nullptr) return true;
  const TRUViXmlNode* e = dados;
  TValores& v = n.Servico.Valores;

  n.Numero = Texto(e, "NumeroNota");
  n.CodigoVerificacao = Texto(e, "ChaveValidacao");
  const std::string emissao = Texto(e, "DataEmissao");
  n.DataEmissaoRps = DataHoraBrasil(emissao);
  if (n.DataEmissaoRps == 0 && !emissao.empty()) n.DataEmissaoRps = DataHora(e, "DataEmissao");
  n.DataEmissao = n.Competencia = n.dhRecebimento = n.DataEmissaoRps;
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(e, "NaturezaOperacao"));
  n.OutrasInformacoes = ComQuebras(Texto(e, "Observacao"));
  n.MotivoCancelamento.clear();
  n.Intermediario.Identificacao.CpfCnpj.clear();
  if (Texto(e, "SituacaoNf") == "Cancelada") {
    n.SituacaoNfse = snCancelado;
    n.NfseCancelamento.DataHora = n.DataEmissao;
  }
  n.IdentificacaoRps.Numero = Texto(e, "NumeroRps");
  n.IdentificacaoRps.Tipo = trRPS;
  n.InfID.ID = Digitos(n.Numero);

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(e, "TimbreContribuinteLinha1");
  const std::string l2 = Texto(e, "TimbreContribuinteLinha2");
  const std::size_t virgula = l2.find(',');
  const std::size_t traco = l2.find('-');
  p.Endereco.Endereco = rtl::Trim(l2.substr(0, virgula));
  p.Endereco.Numero = virgula == std::string::npos ? "" : TrechoSmarAPD(l2, virgula + 1, traco);
  p.Endereco.Bairro = traco == std::string::npos ? "" : TrechoSmarAPD(l2, traco + 1, l2.size());
  p.Endereco.Complemento.clear();
  const std::string l3 = Texto(e, "TimbreContribuinteLinha3");
  const std::size_t t3 = l3.find('-');
  const std::string cidade = t3 == std::string::npos ? "" : TrechoSmarAPD(l3, t3 + 1, l3.size());
  const std::size_t t3b = cidade.find('-');
  p.Endereco.xMunicipio = rtl::Trim(cidade.substr(0, t3b));
  p.Endereco.UF = t3b == std::string::npos ? "" : TrechoSmarAPD(cidade, t3b + 1, cidade.size());
  p.Contato.Email.clear();
  p.Contato.Telefone = Texto(e, "TelefoneTomador");
  const std::string l4 = Texto(e, "TimbreContribuinteLinha4");
  const std::size_t marca = l4.find("CPF/CNPJ:");
  if (marca != std::string::npos) {
    // Positions count characters, not bytes: the label's accents must not shift them. The
    // label takes the first 21; the registration ends a blank before the mark.
    const int p4 = rtl::UTF8Length(l4.substr(0, marca)) + 1;
    p.IdentificacaoPrestador.InscricaoMunicipal =
        p4 > 23 ? rtl::Trim(rtl::UTF8Copy(l4, 22, p4 - 23)) : std::string();
    p.IdentificacaoPrestador.CpfCnpj = rtl::Trim(rtl::UTF8Copy(l4, p4 + 10, rtl::UTF8Length(l4)));
  }

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "ClienteNomeRazaoSocial");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "ClienteInscricaoMunicipal");
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "ClienteCNPJCPF");
  t.Endereco.TipoLogradouro.clear();
  t.Endereco.Endereco = Texto(e, "ClienteEndereco");
  t.Endereco.Numero = Texto(e, "ClienteNumeroLogradouro");
  t.Endereco.Complemento.clear();
  t.Endereco.TipoBairro.clear();
  t.Endereco.Bairro = Texto(e, "ClienteBairro");
  t.Endereco.CodigoMunicipio = "0";
  t.Endereco.xMunicipio = Texto(e, "ClienteCidade");
  t.Endereco.UF = Texto(e, "ClienteUF");
  t.Endereco.CEP = Texto(e, "ClienteCEP");
  t.Contato.Email = Texto(e, "ClienteEmail");
  t.Contato.Telefone = Texto(e, "ClienteFone");

  n.Servico.CodigoCnae = Texto(e, "CodigoAtividade");
  n.Servico.CodigoMunicipio.clear();
  v.Aliquota = Decimal(e, "Aliquota", tcDe3);
  const auto retencao = [&](const TRUViXmlNode* no) {
    if (Texto(no, "ImpostoRetido") == "true") {
      v.IssRetido = stRetencao;
      v.ValorIssRetido = Decimal(e, "ISSQNCliente");
    } else {
      v.IssRetido = stNormal;
    }
  };
  retencao(e);
  v.ValorPis = Decimal(e, "Pis");
  v.ValorCofins = Decimal(e, "Cofins");
  v.ValorInss = Decimal(e, "Inss");
  v.ValorIr = Decimal(e, "Irrf");
  v.ValorCsll = Decimal(e, "Csll");
  v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = 0;
  n.Servico.CodigoTributacaoMunicipio = n.Servico.CodigoCnae;

  n.Servico.ItemServico.Clear();
  n.Servico.Discriminacao.clear();
  v.ValorServicos = 0;
  for (const TRUViXmlNode* s : Filhos(e, "ITENS")) {
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Quantidade = Decimal(s, "Quantidade");
    it.ItemListaServico = Texto(s, "CodigoAtividade");
    it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
    it.Descricao = ComQuebras(Texto(s, "Servico"));
    if (!n.Servico.Discriminacao.empty()) n.Servico.Discriminacao += QuebradeLinha;
    n.Servico.Discriminacao = ComQuebras(n.Servico.Discriminacao + it.Descricao);
    it.ValorUnitario = Decimal(s, "ValorUnitario");
    it.ValorTotal = Decimal(s, "ValorTotal");
    v.ValorServicos += it.ValorTotal;
    it.Aliquota = Decimal(s, "Aliquota");
    v.Aliquota = it.Aliquota;
    it.Tributavel = snSim;
    retencao(s);
  }

  v.ValorIss = v.ValorServicos * v.Aliquota / 100;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido +
                                          v.RetencoesFederais);
  v.BaseCalculo = v.ValorLiquidoNfse;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  LerCampoLink();
  return true;
}

bool TNFSeR_SmarAPD::LerXmlRps(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = &raiz;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.IdentificacaoRps.Serie = Texto(e, "codseriedocumento");
  n.IdentificacaoRps.Numero = Texto(e, "numerort");
  n.DataEmissaoRps = DataHora(e, "dataemissaort", tcDatVcto);
  // fatorgerador is "MMYYYY": the first day of that month.
  const std::string fator = Digitos(Texto(e, "fatorgerador"));
  if (fator.size() == 6) {
    const int mes = rtl::StrToIntDef(fator.substr(0, 2), 0);
    const int ano = rtl::StrToIntDef(fator.substr(2), 0);
    if (mes >= 1 && mes <= 12 && ano > 0) n.Competencia = rtl::EncodeDate(ano, mes, 1);
  }
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(e, "codnaturezaoperacao"));
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "inscricaomunicipalemissor");
  n.DataEmissao = DataHora(e, "dataemissao", tcDatVcto);
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "razaotomador");
  t.NomeFantasia = Texto(e, "nomefantasiatomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "cpfcnpjtomador");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "inscricaoestadualtomador");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "inscricaomunicipaltomador");
  t.Endereco.CodigoMunicipio = Texto(e, "tppessoa") == "O" ? "9999999" : "0";
  t.Endereco.Endereco = Texto(e, "enderecotomador");
  t.Endereco.Numero = Texto(e, "numeroendereco");
  t.Endereco.xMunicipio = Texto(e, "cidadetomador");
  t.Endereco.UF = Texto(e, "estadotomador");
  t.Endereco.xPais = Texto(e, "paistomador");
  t.Endereco.CEP = Texto(e, "ceptomador");
  t.Endereco.Bairro = Texto(e, "bairrotomador");
  t.Contato.Telefone = Texto(e, "fonetomador");
  t.Contato.Email = Texto(e, "emailtomador");
  n.OutrasInformacoes = ComQuebras(Texto(e, "observacao"));
  if (const TRUViXmlNode* tb = Filho(e, "tbfatura")) {
    n.CondicaoPagamento.Parcelas.Clear();
    for (const TRUViXmlNode* f : Filhos(tb, "fatura")) {
      TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
      p.Parcela = Texto(f, "numfatura");
      p.DataVencimento = DataHora(f, "vencimentofatura", tcDatVcto);
      p.Valor = Decimal(f, "valorfatura");
    }
  }
  if (const TRUViXmlNode* tb = Filho(e, "tbservico")) {
    n.Servico.ItemServico.Clear();
    for (const TRUViXmlNode* s : Filhos(tb, "servico")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Quantidade = Decimal(s, "quantidade");
      it.Descricao = ComQuebras(Texto(s, "descricao"));
      it.CodServ = Texto(s, "codatividade");
      it.ValorUnitario = Decimal(s, "valorunitario", tcDe4);
      it.Aliquota = Decimal(s, "aliquota");
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
      v.IssRetido = Texto(s, "impostoretido") == "true" ? stRetencao : stNormal;
    }
  }
  n.Transportadora.xNomeTrans = Texto(e, "razaotransportadora");
  n.Transportadora.xCpfCnpjTrans = Texto(e, "cpfcnpjtransportadora");
  n.Transportadora.xEndTrans = Texto(e, "enderecotransportadora");
  v.ValorPis = Decimal(e, "pis");
  v.ValorCofins = Decimal(e, "cofins");
  v.ValorCsll = Decimal(e, "csll");
  v.ValorIr = Decimal(e, "irrf");
  v.ValorInss = Decimal(e, "inss");
  v.JustificativaDeducao = Texto(e, "descdeducoesconstrucao");
  v.ValorDeducoes = Decimal(e, "totaldeducoesconstrucao");
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceSmarAPD::TRUViNFSeXWebserviceSmarAPD(TRUViNFSeX& owner, TMetodo metodo,
                                                         const std::string& url,
                                                         std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceSmarAPD::HashSenha(const std::string& senha) {
  std::string maiusculas = senha;
  for (char& c : maiusculas)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return rtl::HashBase64(rtl::THashAlgorithm::SHA1, rtl::Utf8ToCp1252(maiusculas));
}

std::string TRUViNFSeXWebserviceSmarAPD::DadosUsuario() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return ElementoEscapado("cpfUsuario", e.WSUser) +
         ElementoEscapado("hashSenha", HashSenha(e.WSSenha));
}

std::string TRUViNFSeXWebserviceSmarAPD::Chamar(const std::string& operacao,
                                                const std::string& conteudo) {
  return Executar("",
                  "<sil:" + operacao + " xmlns:sil=\"" + EscaparValorXml(ns_) + "\">" + conteudo +
                      "</sil:" + operacao + ">",
                  {}, {});
}

std::string TRUViNFSeXWebserviceSmarAPD::Recepcionar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Chamar("nfdEntrada", DadosUsuario() + ElementoEscapado("nfd", m));
}

std::string TRUViNFSeXWebserviceSmarAPD::ConsultarLote(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Chamar("nfdSaida",
                DadosUsuario() +
                    ElementoEscapado("inscricaoMunicipal",
                                     Owner().Configuracoes().Geral().Emitente().InscMun) +
                    ElementoEscapado("recibo", m));
}

std::string TRUViNFSeXWebserviceSmarAPD::ConsultarLinkNFSe(const std::string&,
                                                           const std::string& m) {
  SetMsgOrig(m);
  return Chamar("urlNfd", m);
}

std::string TRUViNFSeXWebserviceSmarAPD::Cancelar(const std::string&, const std::string& m) {
  SetMsgOrig(m);
  return Chamar("nfdEntradaCancelar", DadosUsuario() + ElementoEscapado("nfd", m));
}

std::string TRUViNFSeXWebserviceSmarAPD::TratarXmlRetornado(const std::string& aXML) {
  std::string s = dfe::NormalizarQuebrasLinha(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML));
  // A message naming a tag ("tag &lt;name&gt;") would become a stray element once decoded:
  // only the "&gt;" closing each such name becomes "]", the escaped documents stay intact.
  std::size_t de = 0;
  while ((de = s.find("tag &lt;", de)) != std::string::npos) {
    s.replace(de, 8, "tag [");
    const std::size_t fim = s.find("&gt;", de + 5);
    if (fim != std::string::npos) s.replace(fim, 4, "]");
    de += 5;
  }
  return LimparRetornoProprio(s, true);
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderSmarAPD::NameSpace() {
  return NameSpaceDoIni(ConfigWebServices(),
                        Owner().Configuracoes().WebServices().AmbienteCodigo() == 2,
                        Owner().Configuracoes().Geral().xProvedor());
}

void TRUViNFSeProviderSmarAPD::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "id";
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaNFSe = false;
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteAssincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarLinkNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"hashSenha"};
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = true;
  a.CancelarNFSe = true;
  a.IncluirURI = false;
  // The namespace of the INI, when there is one: nfd is written in it.
  const TConfigWebServices& ws = ConfigWebServices();
  const bool homologacao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 2;
  DefinirTodosNameSpaces(rtl::Trim(homologacao ? ws.Homologacao.NameSpace : ws.Producao.NameSpace));
  TConfigMsgDados& m = ConfigMsgDados();
  m.LoteRps.InfElemento = "nfd";
  m.LoteRps.DocElemento = "tbnfd";
  m.CancelarNFSe.xmlns = "";
  m.CancelarNFSe.InfElemento = "nfdEntradaCancelar";
  m.CancelarNFSe.DocElemento = "nfd";
  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.Recepcionar = "WSEntradaNfd.xsd";
  s.ConsultarLote = "WSSaidaNfd.xsd";
  s.CancelarNFSe = "WSEntradaCancelar.xsd";
  s.ConsultarLinkNFSe = "WSUtil.xsd";
  s.Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSmarAPD::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SmarAPD>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSmarAPD::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SmarAPD>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSmarAPD::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceSmarAPD>(Owner(), metodo, url, NameSpace());
}

std::string TRUViNFSeProviderSmarAPD::PrepararRpsParaLote(const std::string& xml) {
  return "<nfd>" + ConteudoDoElemento(xml, "nfd") + "</nfd>";
}

void TRUViNFSeProviderSmarAPD::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                   TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<tbnfd>" + p.Xml + "</tbnfd>";
}

void TRUViNFSeProviderSmarAPD::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                   TNFSeWebserviceResponse& r,
                                                   const std::string&,
                                                   const std::string& elementoMensagem) {
  for (const TRUViXmlNode* m : Filhos(raiz, elementoMensagem)) {
    const std::string texto = m->Content();
    if (texto.find("Erro:") == std::string::npos) {
      const std::string codigo = abrasf::Texto(m, "Codigo");
      const std::string descricao = abrasf::Texto(m, "Descricao");
      if (!codigo.empty() && !descricao.empty()) AdicionarErro(r, codigo, descricao);
    } else {
      const std::string interno = abrasf::Texto(m, "return");
      AdicionarErro(r, "", interno.empty() ? texto : interno);
    }
  }
}

void TRUViNFSeProviderSmarAPD::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "return");
    const TRUViXmlNode* recibo = Filho(Filho(Filho(&raiz, "return"), "nfd"), "recibo");
    if (recibo == nullptr) return;
    r.Protocolo = abrasf::Texto(recibo, "codrecibo");
    r.Data = DataHoraBrasil(abrasf::Texto(recibo, "datahora"));
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSmarAPD::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) return AdicionarErro(r, "X101", "Número do Protocolo não informado.");
  r.ArquivoEnvio = "<recibo>" + ElementoEscapado("codrecibo", r.Protocolo) + "</recibo>";
}

void TRUViNFSeProviderSmarAPD::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "return");
    const std::vector<TRUViXmlNode*> notas = Filhos(Filho(&raiz, "return"), "tbnfd");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* no : notas) {
      const TRUViXmlNode* dados = Filho(Filho(Filho(no, "nfdok"), "NewDataSet"), "NOTA_FISCAL");
      if (dados == nullptr) continue;
      r.NumeroNota = abrasf::Texto(dados, "NumeroNota");
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByRps(abrasf::Texto(dados, "NumeroRps")), no->OuterXml());
      SalvarArquivoNFSe(nota);
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSmarAPD::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  const TInfConsultaLinkNFSe& c = r.InfConsultaLinkNFSe;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  const TConfiguracoesNFSe& conf = Owner().Configuracoes();
  r.ArquivoEnvio =
      "<codigoMunicipio>" + std::to_string(conf.Geral().CodigoMunicipio()) +
      "</codigoMunicipio>" + ElementoEscapado("numeroNfd", c.NumeroNFSe) +
      ElementoEscapado("serieNfd", c.SerieNFSe) + "<inscricaoMunicipal>" +
      Digitos(conf.Geral().Emitente().InscMun) + "</inscricaoMunicipal>";
}

void TRUViNFSeProviderSmarAPD::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "return");
    const TRUViXmlNode* util = Filho(Filho(&raiz, "return"), "util");
    if (util == nullptr) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    r.Link = rtl::StringReplace(abrasf::Texto(util, "urlAutenticidade"), "&amp;", "&",
                                rtl::rfReplaceAll);
    r.Protocolo.clear();
    constexpr const char* kChave = "&CHAVE=";
    const std::size_t i = rtl::UpperCase(r.Link).find(kChave);
    if (i != std::string::npos) r.Protocolo = rtl::Trim(r.Link.substr(i + 7, 12));
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSmarAPD::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio =
      "<nfd><inscricaomunicipalemissor>" +
      Digitos(Owner().Configuracoes().Geral().Emitente().InscMun) +
      "</inscricaomunicipalemissor>" + ElementoEscapado("numeronf", c.NumeroNFSe) +
      ElementoEscapado("motivocancelamento", c.MotCancelamento) + "<datacancelamento>" +
      rtl::FormatDateTime("dd/mm/yyyy", rtl::Now()) + "</datacancelamento></nfd>";
}

void TRUViNFSeProviderSmarAPD::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) { LerMensagensRetorno(&raiz, r, "", "return"); });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
