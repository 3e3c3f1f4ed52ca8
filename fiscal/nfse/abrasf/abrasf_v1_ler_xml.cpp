#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"

#include <cmath>

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/abrasf/abrasf_internal.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe4;

bool TNFSeR_ABRASFv1::LerXml() {
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  abrasf::TLiberarDocumento liberar{Document()};
  const bool lido = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return lido;
}

// ---- NFS-e ----------------------------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* comp = Filho(&raiz, "tcCompNfse");
  if (comp == nullptr) comp = &raiz;
  const dfe::TRUViXmlNode* nfse = Filho(comp, "Nfse");
  LerInfNfse(nfse != nullptr ? nfse : &raiz);
  LerNfseCancelamento(comp);
  LerNfseSubstituicao(comp);
  LerCampoLink();
  return true;
}

void TNFSeR_ABRASFv1::LerInfNfse(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  const dfe::TRUViXmlNode* inf = Filho(no, "InfNfse");
  if (inf == nullptr) inf = Filho(no, "IdentificacaoNfse");
  if (inf != nullptr) {
    n.infNFSe.ID = abrasf::Atributo(*inf, Provider().GetConfigGeral().Identificador);
    n.Numero = Texto(inf, "Numero");
    std::string link = Texto(inf, "LinkVisualizacaoNfse");
    if (link.empty()) link = Texto(inf, "LinkPdf");
    n.Link = Trocar(link, "&amp;", "&");
    n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    n.DataEmissao = LerDataEmissao(inf);
    n.NfseSubstituida = Texto(inf, "NfseSubstituida");
    abrasf::LerIdentificacaoRps(Filho(inf, "IdentificacaoRps"), n.IdentificacaoRps, Provider());
    n.DataEmissaoRps = LerDataEmissaoRps(inf);
    LerCamposEmissao(inf);
  }
  // Layouts that put the fields directly under the note element.
  if (n.Prestador.IdentificacaoPrestador.CpfCnpj.empty()) {
    n.DataEmissaoRps = LerDataEmissaoRps(no);
    LerCamposEmissao(no);
  }
}

void TNFSeR_ABRASFv1::LerCamposEmissao(const dfe::TRUViXmlNode* no) {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(no, "NaturezaOperacao"));
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, Texto(no, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(no, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(no, "IncentivadorCultural"));
  n.Competencia = LerCompetencia(no);
  n.NfseSubstituida = Texto(no, "NfseSubstituida");
  n.OutrasInformacoes = ComQuebras(Texto(no, "OutrasInformacoes"));
  LerServico(no);
  n.ValorCredito = Decimal(no, "ValorCredito");
  LerPrestadorServico(Filho(no, "PrestadorServico"));
  LerTomadorServico(no);
  LerIntermediario(Filho(no, "IntermediarioServico"));
  if (const dfe::TRUViXmlNode* orgao = Filho(no, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(orgao, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(orgao, "Uf");
  }
  LerConstrucaoCivil(no);
}

void TNFSeR_ABRASFv1::LerPrestadorServico(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TDadosPrestador& pr = NFSe().Prestador;
  abrasf::LerIdentificacaoPrestadorV1(no, pr.IdentificacaoPrestador);
  pr.RazaoSocial = Trocar(Texto(no, "RazaoSocial"), "&amp;", "&");
  pr.NomeFantasia = Texto(no, "NomeFantasia");
  LerEndereco(Filho(no, "Endereco"), pr.Endereco, true);
  if (const dfe::TRUViXmlNode* c = Filho(no, "Contato")) {
    pr.Contato.Telefone = Texto(c, "Telefone");
    pr.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_ABRASFv1::LerTomadorServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* t = Filho(no, "TomadorServico");
  if (t == nullptr) t = Filho(no, "Tomador");
  if (t == nullptr) return;
  TDadosTomador& tom = NFSe().Tomador;
  if (const dfe::TRUViXmlNode* id = Filho(t, "IdentificacaoTomador")) {
    tom.IdentificacaoTomador.CpfCnpj = abrasf::CpfOuCnpj(Filho(id, "CpfCnpj"));
    tom.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    tom.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
  }
  tom.RazaoSocial = Trocar(Texto(t, "RazaoSocial"), "&amp;", "&");
  LerEndereco(Filho(t, "Endereco"), tom.Endereco, false);
  if (const dfe::TRUViXmlNode* c = Filho(t, "Contato")) {
    tom.Contato.Telefone = Texto(c, "Telefone");
    tom.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_ABRASFv1::LerIntermediario(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TDadosIntermediario& i = NFSe().Intermediario;
  i.RazaoSocial = Texto(no, "RazaoSocial");
  i.Identificacao.CpfCnpj = abrasf::CpfOuCnpj(Filho(no, "CpfCnpj"));
  i.Identificacao.InscricaoMunicipal = Texto(no, "InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& e, bool comPais) {
  if (no == nullptr) return;
  e.Endereco = Texto(no, "Endereco");
  if (e.Endereco.empty()) e.Endereco = Texto(no, "EnderecoDescricao");
  e.Numero = Texto(no, "Numero");
  e.Complemento = Texto(no, "Complemento");
  e.Bairro = Texto(no, "Bairro");
  e.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  if (e.CodigoMunicipio.empty()) e.CodigoMunicipio = Texto(no, "Cidade");
  e.UF = Texto(no, "Uf");
  if (e.UF.empty()) e.UF = Texto(no, "Estado");
  std::string uf;
  e.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(e.CodigoMunicipio, 0), uf);
  if (e.UF.empty()) e.UF = uf;
  if (comPais) e.CodigoPais = Inteiro(no, "CodigoPais");
  e.CEP = Texto(no, "Cep");
}

void TNFSeR_ABRASFv1::LerServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  TDadosServico& sv = n.Servico;
  LerValores(s);
  sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  sv.CodigoCnae = Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  if (sv.CodigoMunicipio.empty()) sv.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  sv.MunicipioIncidencia = rtl::StrToIntDef(sv.CodigoMunicipio, 0);
  sv.MunicipioPrestacaoServico.clear();
  sv.xMunicipioIncidencia.clear();
  if (sv.MunicipioIncidencia > 0) {
    std::string uf;
    const std::string nome = ObterNomeMunicipioUF(sv.MunicipioIncidencia, uf);
    sv.MunicipioPrestacaoServico = nome + "/" + uf;
    sv.xMunicipioIncidencia = sv.MunicipioPrestacaoServico;
  }
  n.InformacoesComplementares = ComQuebras(Texto(s, "InformacoesComplementares"));
  for (const dfe::TRUViXmlNode* i : s->Childrens().FindAllAnyNs("ItensServico")) {
    TItemServicoCollectionItem& item = sv.ItemServico.New();
    item.Descricao = Texto(i, "Descricao");
    item.Quantidade = Decimal(i, "Quantidade");
    item.ValorUnitario = Decimal(i, "ValorUnitario", tcDe4);
  }
}

void TNFSeR_ABRASFv1::LerValores(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* x = Filho(no, "Valores");
  if (x == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  v.ValorServicos = Decimal(x, "ValorServicos");
  v.ValorDeducoes = Decimal(x, "ValorDeducoes");
  v.ValorPis = Decimal(x, "ValorPis");
  v.ValorCofins = Decimal(x, "ValorCofins");
  v.ValorInss = Decimal(x, "ValorInss");
  v.ValorIr = Decimal(x, "ValorIr");
  v.ValorCsll = Decimal(x, "ValorCsll");
  v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(x, "IssRetido"));
  v.ValorIss = Decimal(x, "ValorIss");
  v.OutrasRetencoes = Decimal(x, "OutrasRetencoes");
  v.BaseCalculo = Decimal(x, "BaseCalculo");
  v.Aliquota = NormatizarAliquota(Decimal(x, "Aliquota", tcDe4));
  v.ValorLiquidoNfse = Decimal(x, "ValorLiquidoNfse");
  v.ValorIssRetido = Decimal(x, "ValorIssRetido");
  v.DescontoCondicionado = Decimal(x, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(x, "DescontoIncondicionado");

  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  if (v.ValorIssRetido == 0) v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  const double liquido = abrasf::Centavos(v.ValorServicos - v.RetencoesFederais -
                                          v.OutrasRetencoes - v.ValorIssRetido -
                                          v.DescontoIncondicionado - v.DescontoCondicionado);
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.TipoRecolhimento = p.SituacaoTributariaDescricao(v.IssRetido);
}

void TNFSeR_ABRASFv1::LerConstrucaoCivil(const dfe::TRUViXmlNode* no) {
  // The schema's spelling, and the one writers of other systems use.
  const dfe::TRUViXmlNode* c = Filho(no, "ContrucaoCivil");
  if (c == nullptr) c = Filho(no, "ConstrucaoCivil");
  if (c == nullptr) return;
  NFSe().ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
  NFSe().ConstrucaoCivil.Art = Texto(c, "Art");
}

void TNFSeR_ABRASFv1::LerNfseCancelamento(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* bloco = Filho(no, "NfseCancelamento");
  if (bloco == nullptr) bloco = Filho(no, "CancelamentoNfse");
  const dfe::TRUViXmlNode* conf = Filho(bloco, "Confirmacao");
  if (conf == nullptr) conf = Filho(bloco, "ConfirmacaoCancelamento");
  if (conf == nullptr) return;
  TNFSe& n = NFSe();
  TConfirmacaoCancelamento& c = n.NfseCancelamento;
  const dfe::TRUViXmlNode* pedido = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
  if (const dfe::TRUViXmlNode* id = Filho(pedido, "IdentificacaoNfse")) {
    c.Pedido.IdentificacaoNfse.Numero = Texto(id, "Numero");
    c.Pedido.IdentificacaoNfse.Cnpj = Texto(id, "Cnpj");
    c.Pedido.IdentificacaoNfse.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    c.Pedido.IdentificacaoNfse.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  }
  c.Pedido.CodigoCancelamento = Texto(pedido, "CodigoCancelamento");
  n.SituacaoNfse = snNormal;
  if (const dfe::TRUViXmlNode* inf = Filho(conf, "InfConfirmacaoCancelamento")) {
    c.Sucesso = Logico(inf, "Sucesso");
    c.DataHora = LerDataHoraInfConfirmacao(inf);
    if (c.DataHora > 0) n.SituacaoNfse = snCancelado;
  }
  if (c.DataHora == 0) {
    c.DataHora = LerDataHoraConfirmacao(conf);
    if (c.DataHora > 0) n.SituacaoNfse = snCancelado;
  }
}

void TNFSeR_ABRASFv1::LerNfseSubstituicao(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(Filho(no, "NfseSubstituicao"), "SubstituicaoNfse");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  n.NfseSubstituidora = Texto(s, "NfseSubstituidora");
  if (!n.NfseSubstituidora.empty()) n.SituacaoNfse = snSubstituido;
}

rtl::TDateTime TNFSeR_ABRASFv1::LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) {
  rtl::TDateTime dt = DataHora(no, "DataHoraCancelamento");
  if (dt == 0) dt = DataHora(no, "DataHora");
  if (dt == 0) dt = DataHora(no, "Datahora");
  return dt;
}

rtl::TDateTime TNFSeR_ABRASFv1::LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHora");
}

rtl::TDateTime TNFSeR_ABRASFv1::LerDataEmissao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao");
}

rtl::TDateTime TNFSeR_ABRASFv1::LerDataEmissaoRps(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissaoRps");
}

rtl::TDateTime TNFSeR_ABRASFv1::LerCompetencia(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "Competencia", tcDat);
}

void TNFSeR_ABRASFv1::LerGrupoEvento(const dfe::TRUViXmlNode*) {}
void TNFSeR_ABRASFv1::LerCondicaoPagamento(const dfe::TRUViXmlNode*) {}
void TNFSeR_ABRASFv1::LerDestinatario(const dfe::TRUViXmlNode*) {}

// ---- RPS ------------------------------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* inf = Filho(&raiz, "InfRps");
  if (inf == nullptr) return true;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  abrasf::LerIdentificacaoRps(Filho(inf, "IdentificacaoRps"), n.IdentificacaoRps, Provider());
  n.DataEmissao = LerDataEmissao(inf);
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(inf, "NaturezaOperacao"));
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, Texto(inf, "RegimeEspecialTributacao"));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(inf, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(inf, "IncentivadorCultural"));
  n.StatusRps = p.StrToStatusRPS(ok, Texto(inf, "Status"));
  abrasf::LerIdentificacaoRps(Filho(inf, "RpsSubstituido"), n.RpsSubstituido, Provider());
  LerServico(inf);
  if (const dfe::TRUViXmlNode* pr = Filho(inf, "Prestador"))
    abrasf::LerIdentificacaoPrestadorV1(pr, n.Prestador.IdentificacaoPrestador);
  LerTomadorServico(inf);
  LerIntermediario(Filho(inf, "IntermediarioServico"));
  LerConstrucaoCivil(inf);
  LerGrupoEvento(inf);
  LerCondicaoPagamento(inf);
  LerDestinatario(inf);
  return true;
}

// ---- INI ------------------------------------------------------------------------------------

bool TNFSeR_ABRASFv1::LerIni() {
  QuebradeLinha = Provider().GetConfigGeral().QuebradeLinha;
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  LerIniIdentificacaoNFSe(ini);
  LerIniIdentificacaoRps(ini);
  LerIniRpsSubstituido(ini);
  LerIniNFSeCancelamento(ini);
  LerIniPrestador(ini);
  LerIniTomador(ini);
  LerIniIntermediario(ini);
  LerIniConstrucaoCivil(ini);
  LerIniServico(ini);
  LerIniItens(ini);
  LerIniValores(ini);
  LerIniCondicaoPagamento(ini);
  LerIniOrgaoGerador(ini);
  LerIniParcelas(ini);
  LerIniIBSCBSDPS(ini, NFSe().IBSCBS);
  LerIniIBSCBSNFSe(ini, NFSe().infNFSe.IBSCBS);
  return true;
}

void TNFSeR_ABRASFv1::LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini) {
  abrasf::LerIniIdentificacaoNFSe(ini, NFSe());
}

void TNFSeR_ABRASFv1::LerIniIdentificacaoRps(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "IdentificacaoRps");
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.IdentificacaoRps.Numero = s.S("Numero");
  n.IdentificacaoRps.Serie = s.S("Serie");
  n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, s.S("Tipo"));
  n.DataEmissao = s.D("DataEmissao");
  n.DataEmissaoRps = s.D("DataEmissaoRps");
  n.NaturezaOperacao = StrToNaturezaOperacao(s.S("NaturezaOperacao"));
  n.StatusRps = p.StrToStatusRPS(ok, s.S("Status"));
  n.OutrasInformacoes = ComQuebras(s.S("OutrasInformacoes"));
  n.TipoRecolhimento = s.S("TipoRecolhimento");
  n.Competencia = s.D("Competencia");
  n.InformacoesComplementares = s.S("InformacoesComplementares");
}

void TNFSeR_ABRASFv1::LerIniRpsSubstituido(const rtl::TMemIniFile& ini) {
  abrasf::LerIniRpsSubstituido(ini, NFSe(), Provider());
}

void TNFSeR_ABRASFv1::LerIniNFSeCancelamento(const rtl::TMemIniFile& ini) {
  abrasf::LerIniNFSeCancelamento(ini, NFSe());
}

void TNFSeR_ABRASFv1::LerIniPrestador(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Prestador");
  if (!s.Existe()) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  // The INI writer's own keys stand in, so that an exported note reads back with them.
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, s.S("Regime", s.S("RegimeEspTrib")));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN"));
  n.IncentivadorCultural = p.StrToSimNao(ok, s.S("IncentivadorCultural"));
  if (const std::string r = s.S("RegimeApuracaoSN"); !r.empty())
    n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, r);
  if (const std::string o = s.S("opSimpNac"); !o.empty()) n.OptanteSN = StrToOptanteSN(ok, o);
  n.Prestador.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ", s.S("CNPJCPF"));
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
}

void TNFSeR_ABRASFv1::LerIniTomador(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Tomador");
  if (!s.Existe()) return;
  TDadosTomador& t = NFSe().Tomador;
  t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
  t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
  t.RazaoSocial = s.S("RazaoSocial");
  t.Endereco.Endereco = s.S("Logradouro");
  t.Endereco.Numero = s.S("Numero");
  t.Endereco.Complemento = s.S("Complemento");
  t.Endereco.Bairro = s.S("Bairro");
  t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
  t.Endereco.xMunicipio = s.S("xMunicipio");
  t.Endereco.UF = s.S("UF");
  t.Endereco.CEP = s.S("CEP");
  t.Endereco.CodigoPais = s.I("CodigoPais");
  t.Contato.Telefone = s.S("Telefone");
  t.Contato.Email = s.S("Email");
}

void TNFSeR_ABRASFv1::LerIniIntermediario(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Intermediario");
  if (!s.Existe()) return;
  TDadosIntermediario& i = NFSe().Intermediario;
  i.Identificacao.CpfCnpj = s.S("CNPJCPF");
  i.Identificacao.InscricaoMunicipal = s.S("InscricaoMunicipal");
  i.RazaoSocial = s.S("RazaoSocial");
}

void TNFSeR_ABRASFv1::LerIniConstrucaoCivil(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "ConstrucaoCivil");
  if (!s.Existe()) return;
  NFSe().ConstrucaoCivil.CodigoObra = s.S("CodigoObra");
  NFSe().ConstrucaoCivil.Art = s.S("Art");
}

void TNFSeR_ABRASFv1::LerIniServico(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Servico");
  if (!s.Existe()) return;
  TDadosServico& sv = NFSe().Servico;
  sv.ItemListaServico = s.S("ItemListaServico");
  sv.xItemListaServico = s.S("xItemListaServico");
  sv.CodigoServicoNacional = s.S("cTribNac");
  sv.CodigoCnae = s.S("CodigoCnae");
  sv.CodigoTributacaoMunicipio = s.S("CodigoTributacaoMunicipio");
  sv.Discriminacao = Trocar(s.S("Discriminacao"), "\r\n", QuebradeLinha);
  sv.CodigoMunicipio = s.S("CodigoMunicipio");
  sv.CodigoNBS = s.S("CodigoNBS");
  sv.cClassTrib = s.S("cClassTrib");
  sv.INDOP = s.S("INDOP");
}

void TNFSeR_ABRASFv1::LerIniItens(const rtl::TMemIniFile& ini) {
  abrasf::LerIniItens(ini, NFSe(), QuebradeLinha, nullptr);
}

void TNFSeR_ABRASFv1::LerIniValores(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Valores");
  if (!s.Existe()) return;
  TValores& v = NFSe().Servico.Valores;
  bool ok = false;
  v.ValorServicos = s.N("ValorServicos");
  v.ValorDeducoes = s.N("ValorDeducoes");
  v.ValorTotalRecebido = s.N("ValorTotalRecebido");
  v.ValorPis = s.N("ValorPis");
  v.ValorCofins = s.N("ValorCofins");
  v.ValorInss = s.N("ValorInss");
  v.ValorIr = s.N("ValorIr");
  v.ValorCsll = s.N("ValorCsll");
  v.IssRetido = Provider().StrToSituacaoTributaria(ok, s.S("ISSRetido"));
  v.ValorIss = s.N("ValorIss");
  v.ValorIssRetido = s.N("ValorIssRetido");
  v.OutrasRetencoes = s.N("OutrasRetencoes");
  v.BaseCalculo = s.N("BaseCalculo");
  v.Aliquota = s.N("Aliquota");
  v.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
  v.DescontoIncondicionado = s.N("DescontoIncondicionado");
  v.DescontoCondicionado = s.N("DescontoCondicionado");
}

void TNFSeR_ABRASFv1::LerIniCondicaoPagamento(const rtl::TMemIniFile&) {}

void TNFSeR_ABRASFv1::LerIniOrgaoGerador(const rtl::TMemIniFile& ini) {
  abrasf::LerIniOrgaoGerador(ini, NFSe());
}

void TNFSeR_ABRASFv1::LerIniParcelas(const rtl::TMemIniFile&) {}

}  // namespace nfse
