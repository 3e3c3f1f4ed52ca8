#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"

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

namespace {

std::string SemEscapeDeE(const std::string& texto) { return Trocar(texto, "&amp;", "&"); }

// "CpfCnpj"/"Cpf", else "CpfCnpj"/"Cnpj", of a node.
std::string CpfCnpjDe(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* cc = abrasf::Filho(no, "CpfCnpj");
  std::string documento = abrasf::Texto(cc, "Cpf");
  if (documento.empty()) documento = abrasf::Texto(cc, "Cnpj");
  return documento;
}

}  // namespace

bool TNFSeR_ABRASFv2::LerXml() {
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  abrasf::TLiberarDocumento liberar{Document()};
  return tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
}

bool TNFSeR_ABRASFv2::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  // So that the declaration's "IssRetido" is taken.
  NFSe().Servico.Valores.IssRetido = stNenhum;
  LerInfDeclaracaoPrestacaoServico(&raiz);
  return true;
}

bool TNFSeR_ABRASFv2::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  const dfe::TRUViXmlNode* nfse = Filho(&raiz, "Nfse");
  LerInfNfse(nfse != nullptr ? nfse : &raiz);
  LerNfseCancelamento(Filho(&raiz, "NfseCancelamento"));
  LerNfseSubstituicao(&raiz);
  LerCampoLink();
  return true;
}

std::string TNFSeR_ABRASFv2::NomeMunicipioUF(int codigo) const {
  std::string uf;
  const std::string nome = ObterNomeMunicipioUF(codigo, uf);
  return nome + "/" + uf;
}

// ---- NFS-e level ----------------------------------------------------------------------------

void TNFSeR_ABRASFv2::LerInfNfse(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* inf = Filho(no, "InfNfse");
  if (inf == nullptr) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.infNFSe.ID = abrasf::Atributo(*inf, p.GetConfigGeral().Identificador);
  n.Numero = Texto(inf, "Numero");
  n.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  n.DataEmissao = LerDataEmissao(inf);
  n.NfseSubstituida = Texto(inf, "NfseSubstituida");
  n.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
  n.InformacoesComplementares = ComQuebras(Texto(inf, "InformacoesComplementares"));
  n.Link = Texto(inf, "UrlNfse");
  n.Competencia = LerCompetencia(inf);
  n.Servico.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(inf, "IssRetido"));
  if (n.Link.empty()) n.Link = Texto(inf, "LinkNota");
  n.Link = SemEscapeDeE(n.Link);

  if (const dfe::TRUViXmlNode* vn = Filho(inf, "ValoresNfse")) {
    TValores& v = n.Servico.Valores;
    n.ValoresNfse.BaseCalculo = Decimal(vn, "BaseCalculo");
    n.ValoresNfse.Aliquota = NormatizarAliquota(Decimal(vn, "Aliquota", tcDe4));
    n.ValoresNfse.ValorIss = Decimal(vn, "ValorIss");
    n.ValoresNfse.ValorLiquidoNfse = Decimal(vn, "ValorLiquidoNfse");
    v.AliquotaIr = Decimal(vn, "AliquotaIr");
    v.AliquotaInss = Decimal(vn, "AliquotaInss");
    v.AliquotaPis = Decimal(vn, "AliquotaPis");
    v.AliquotaCofins = Decimal(vn, "AliquotaCofins");
    v.AliquotaCsll = Decimal(vn, "AliquotaCsll");
    v.AliquotaCpp = Decimal(vn, "AliquotaCpp");
    v.ValorIr = Decimal(vn, "ValorIr");
    v.ValorInss = Decimal(vn, "ValorInss");
    v.ValorPis = Decimal(vn, "ValorPis");
    v.ValorCofins = Decimal(vn, "ValorCofins");
    v.ValorCsll = Decimal(vn, "ValorCsll");
    v.ValorCpp = Decimal(vn, "ValorCpp");
    v.BaseCalculo = n.ValoresNfse.BaseCalculo;
    v.Aliquota = n.ValoresNfse.Aliquota;
    v.ValorIss = n.ValoresNfse.ValorIss;
    v.ValorLiquidoNfse = n.ValoresNfse.ValorLiquidoNfse;
    v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
  }

  n.DescricaoCodigoTributacaoMunicipio = Texto(inf, "DescricaoCodigoTributacaoMunicípio");
  n.ValorCredito = Decimal(inf, "ValorCredito");
  abrasf::LerIdentificacaoRps(Filho(inf, "IdentificacaoRps"), n.IdentificacaoRps, p);
  LerServico(inf);
  LerTomador(inf);
  LerPrestadorServico(inf);
  LerEnderecoPrestador(inf, "EnderecoPrestadorServico");
  if (const dfe::TRUViXmlNode* orgao = Filho(inf, "OrgaoGerador")) {
    n.OrgaoGerador.CodigoMunicipio = Texto(orgao, "CodigoMunicipio");
    n.OrgaoGerador.Uf = Texto(orgao, "Uf");
  }
  const dfe::TRUViXmlNode* declaracao = Filho(inf, "DeclaracaoPrestacaoServico");
  if (declaracao == nullptr) declaracao = Filho(inf, "Rps");
  if (declaracao != nullptr) LerInfDeclaracaoPrestacaoServico(declaracao);

  n.ChaveAcesso = Texto(inf, "ChaveAcesso");
  if (n.ChaveAcesso.empty()) n.ChaveAcesso = Texto(inf, "ChaveADN");
  if (n.ChaveAcesso.empty()) n.ChaveAcesso = n.infNFSe.ID;
  if (n.ChaveAcesso.empty()) n.ChaveAcesso = n.CodigoVerificacao;
  if (n.IdentificacaoRps.Numero.empty()) n.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
}

void TNFSeR_ABRASFv2::LerPrestadorServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* pr = Filho(no, "PrestadorServico");
  if (pr == nullptr) pr = Filho(no, "Prestador");
  if (pr == nullptr) return;
  TDadosPrestador& p = NFSe().Prestador;
  LerIdentificacaoPrestador(pr);
  p.RazaoSocial = SemEscapeDeE(Texto(pr, "RazaoSocial"));
  p.NomeFantasia = Texto(pr, "NomeFantasia");
  LerEnderecoPrestador(pr, "Endereco");
  if (const dfe::TRUViXmlNode* c = Filho(pr, "Contato")) LerContato(c, p.Contato);
}

void TNFSeR_ABRASFv2::LerIdentificacaoPrestador(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TDadosPrestador& p = NFSe().Prestador;
  const dfe::TRUViXmlNode* id = Filho(no, "IdentificacaoPrestador");
  if (id == nullptr) id = no;
  std::string documento = Texto(id, "Cnpj");
  if (documento.empty()) documento = CpfCnpjDe(id);
  p.IdentificacaoPrestador.CpfCnpj = documento;
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  if (p.RazaoSocial.empty()) p.RazaoSocial = SemEscapeDeE(Texto(id, "RazaoSocial"));
}

void TNFSeR_ABRASFv2::LerEnderecoPrestador(const dfe::TRUViXmlNode* no, const std::string& nome) {
  const dfe::TRUViXmlNode* e = Filho(no, nome.c_str());
  if (e == nullptr) return;
  TEndereco& end = NFSe().Prestador.Endereco;
  end.Endereco = Texto(e, "Endereco");
  if (end.Endereco.empty()) end.Endereco = Texto(e, "Logradouro");
  end.Numero = Texto(e, "Numero");
  end.Complemento = Texto(e, "Complemento");
  end.Bairro = Texto(e, "Bairro");
  end.CodigoMunicipio = Texto(e, "CodigoMunicipio");
  end.UF = Texto(e, "Uf");
  end.CodigoPais = Inteiro(e, "CodigoPais");
  end.CEP = Texto(e, "Cep");
  std::string uf;
  end.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf);
  if (end.UF.empty()) end.UF = uf;
}

void TNFSeR_ABRASFv2::LerContato(const dfe::TRUViXmlNode* no, TContato& contato) {
  contato.Telefone = Texto(no, "Telefone");
  contato.Email = Texto(no, "Email");
}

void TNFSeR_ABRASFv2::LerTomador(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* t = Filho(no, "TomadorServico");
  if (t == nullptr) t = Filho(no, "Tomador");
  if (t == nullptr) return;
  TDadosTomador& tom = NFSe().Tomador;
  tom.RazaoSocial = SemEscapeDeE(Texto(t, "RazaoSocial"));
  tom.IdentificacaoTomador.Nif = Texto(t, "NifTomador");
  if (const dfe::TRUViXmlNode* id = Filho(t, "IdentificacaoTomador")) {
    tom.IdentificacaoTomador.CpfCnpj = CpfCnpjDe(id);
    tom.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    tom.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
    if (tom.RazaoSocial.empty()) tom.RazaoSocial = SemEscapeDeE(Texto(id, "RazaoSocial"));
    // Layouts that nest the address and the contact in the identification.
    LerEnderecoTomador(id);
    if (const dfe::TRUViXmlNode* c = Filho(id, "Contato")) LerContato(c, tom.Contato);
  }
  LerEnderecoTomador(t);
  if (const dfe::TRUViXmlNode* c = Filho(t, "Contato")) LerContato(c, tom.Contato);
}

void TNFSeR_ABRASFv2::LerEnderecoTomador(const dfe::TRUViXmlNode* no) {
  TEndereco& end = NFSe().Tomador.Endereco;
  if (const dfe::TRUViXmlNode* e = Filho(no, "Endereco")) {
    end.Endereco = Texto(e, "Endereco");
    if (end.Endereco.empty()) end.Endereco = Texto(e, "Logradouro");
    end.Numero = Texto(e, "Numero");
    end.Complemento = Texto(e, "Complemento");
    end.Bairro = Texto(e, "Bairro");
    end.CodigoMunicipio = Texto(e, "CodigoMunicipio");
    end.UF = Texto(e, "Uf");
    end.CEP = Texto(e, "Cep");
    std::string uf;
    end.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(end.CodigoMunicipio, 0), uf);
    if (end.UF.empty()) end.UF = uf;
    end.CodigoPais = LerCodigoPaisTomador(e);
  }
  if (const dfe::TRUViXmlNode* x = Filho(no, "EnderecoExterior")) {
    const std::string completo = Texto(x, "EnderecoCompletoExterior");
    if (!completo.empty()) end.Endereco = completo;
    end.CodigoPais = LerCodigoPaisTomador(x);
    if (end.CodigoPais != 1058 && end.CodigoPais > 0) end.UF = "EX";
  }
}

void TNFSeR_ABRASFv2::LerIntermediario(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* i = Filho(no, "Intermediario");
  if (i == nullptr) return;
  TDadosIntermediario& inter = NFSe().Intermediario;
  if (const dfe::TRUViXmlNode* id = Filho(i, "IdentificacaoIntermediario")) {
    inter.Identificacao.CpfCnpj = CpfCnpjDe(id);
    inter.Identificacao.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
  }
  inter.RazaoSocial = Texto(i, "RazaoSocial");
  inter.CodigoMunicipio = Texto(i, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerConstrucaoCivil(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* c = Filho(no, "ConstrucaoCivil");
  if (c == nullptr) return;
  NFSe().ConstrucaoCivil.CodigoObra = Texto(c, "CodigoObra");
  NFSe().ConstrucaoCivil.Art = Texto(c, "Art");
}

// ---- Declaration ----------------------------------------------------------------------------

void TNFSeR_ABRASFv2::LerInfDeclaracaoPrestacaoServico(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  const dfe::TRUViXmlNode* d = Filho(no, "InfDeclaracaoPrestacaoServico");
  if (d == nullptr) d = no;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;

  const dfe::TRUViXmlNode* rps = Filho(d, "Rps");
  if (rps == nullptr) rps = d;
  abrasf::LerIdentificacaoRps(Filho(rps, "IdentificacaoRps"), n.IdentificacaoRps, p);
  n.DataEmissaoRps = LerDataEmissaoRps(rps);
  n.StatusRps = p.StrToStatusRPS(ok, Texto(rps, "Status"));
  if (n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
  abrasf::LerIdentificacaoRps(Filho(rps, "RpsSubstituido"), n.RpsSubstituido, p);

  if (n.Competencia == 0) n.Competencia = LerCompetencia(d);
  LerListaServicos(d);
  LerServico(d);
  LerIdentificacaoPrestador(Filho(d, "Prestador"));
  LerTomador(d);
  n.DataFatoGerador = DataHora(d, "DataFatoGerador", tcDat);
  LerIntermediario(d);
  LerConstrucaoCivil(d);
  n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, Texto(d, "RegimeEspecialTributacao"));
  const std::string natureza = Texto(d, "NaturezaOperacao");
  n.NaturezaOperacao = natureza.empty() ? noNenhum : StrToNaturezaOperacao(natureza);
  n.OptanteSimplesNacional = p.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
  n.IncentivadorCultural = p.StrToSimNao(ok, Texto(d, "IncentivoFiscal"));
  n.DataPagamento = DataHora(d, "DataPagamento", tcDat);
  const auto comQuebrasDeHtml = [&](const std::string& texto) {
    return ComQuebras(Trocar(texto, "&lt;br&gt;", QuebradeLinha));
  };
  if (n.InformacoesComplementares.empty())
    n.InformacoesComplementares = comQuebrasDeHtml(Texto(d, "InformacoesComplementares"));
  if (n.OutrasInformacoes.empty())
    n.OutrasInformacoes = comQuebrasDeHtml(Texto(d, "OutrasInformacoes"));
}

void TNFSeR_ABRASFv2::LerListaServicos(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* lista = Filho(no, "ListaServicos");
  if (lista == nullptr) return;
  for (const dfe::TRUViXmlNode* s : lista->Childrens().FindAllAnyNs("Servico"))
    LerServicoDaLista(s);
}

void TNFSeR_ABRASFv2::LerServicoDaLista(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  TNFSe& n = NFSe();
  TDadosServico& sv = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  TItemServicoCollectionItem& item = sv.ItemServico.New();
  item.Quantidade = 1;
  if (const dfe::TRUViXmlNode* v = Filho(no, "Valores")) {
    item.ValorUnitario = Decimal(v, "ValorServicos");
    item.ValorDeducoes = Decimal(v, "ValorDeducoes");
    item.ValorISS = Decimal(v, "ValorIss");
    item.Aliquota = NormatizarAliquota(Decimal(v, "Aliquota", tcDe4));
    item.BaseCalculo = Decimal(v, "BaseCalculo");
  }
  item.ValorTotal = item.Quantidade * item.ValorUnitario;
  item.ItemListaServico = NormatizarItemListaServico(Texto(no, "ItemListaServico"));
  item.CodigoCnae = Texto(no, "CodigoCnae");
  item.Descricao = ComQuebras(Texto(no, "Discriminacao"));

  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  sv.CodigoTributacaoMunicipio = Texto(no, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Texto(no, "CodigoServicoNacional");
  sv.CodigoNBS = Texto(no, "CodigoNbs");
  sv.CodigoMunicipio = Texto(no, "CodigoMunicipio");
  sv.CodigoPais = Inteiro(no, "CodigoPais");
  sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(no, "ExigibilidadeISS"));
  sv.MunicipioIncidencia = Inteiro(no, "MunicipioIncidencia");
  sv.NumeroProcesso = Texto(no, "NumeroProcesso");
  sv.InfAdicional = Texto(no, "InfAdicional");
  sv.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(no, "IssRetido"));
  CalcularValores(false);
}

void TNFSeR_ABRASFv2::LerServico(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(no, "Servico");
  if (s == nullptr) return;
  if (const dfe::TRUViXmlNode* dados = Filho(s, "tcDadosServico")) s = dados;
  TNFSe& n = NFSe();
  TDadosServico& sv = n.Servico;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;

  LerValores(s);
  std::string codigo = Texto(s, "ItemListaServico");
  if (codigo.empty()) codigo = rtl::OnlyNumber(Texto(s, "CodigoTributacaoMunicipio"));
  sv.ItemListaServico = NormatizarItemListaServico(codigo);
  sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
  const std::string responsavel = Texto(s, "ResponsavelRetencao");
  sv.ResponsavelRetencao =
      responsavel.empty() ? rtNenhum : p.StrToResponsavelRetencao(ok, responsavel);
  sv.CodigoCnae = Texto(s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Texto(s, "CodigoServicoNacional");
  sv.CodigoNBS = Texto(s, "CodigoNbs");
  sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
  LerDiscriminacao(sv.Discriminacao);

  sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
  if (sv.CodigoMunicipio.empty()) sv.CodigoMunicipio = Texto(s, "MunicipioPrestacaoServico");
  sv.MunicipioPrestacaoServico =
      sv.CodigoMunicipio.empty() ? "" : NomeMunicipioUF(rtl::StrToIntDef(sv.CodigoMunicipio, 0));
  sv.CodigoPais = LerCodigoPaisServico(s);
  sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, Texto(s, "ExigibilidadeISS"));
  sv.IdentifNaoExigibilidade = Texto(s, "IdentifNaoExigibilidade");
  sv.MunicipioIncidencia = Inteiro(s, "MunicipioIncidencia");
  sv.xMunicipioIncidencia = sv.MunicipioIncidencia > 0 ? NomeMunicipioUF(sv.MunicipioIncidencia) : "";
  sv.NumeroProcesso = Texto(s, "NumeroProcesso");
  if (sv.Valores.IssRetido == stNenhum)
    sv.Valores.IssRetido = p.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
  CalcularValores(true);
  n.TipoRecolhimento = p.SituacaoTributariaDescricao(sv.Valores.IssRetido);
}

void TNFSeR_ABRASFv2::LerValores(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* x = Filho(no, "Valores");
  if (x == nullptr) return;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  const auto seZero = [&](double& campo, const char* nome) {
    if (campo == 0) campo = Decimal(x, nome);
  };

  v.ValorServicos = Decimal(x, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(x, "ValorDeducoes");
  seZero(v.AliquotaPis, "AliquotaPis");
  seZero(v.ValorPis, "ValorPis");
  seZero(v.AliquotaCofins, "AliquotaCofins");
  seZero(v.ValorCofins, "ValorCofins");
  seZero(v.AliquotaInss, "AliquotaInss");
  seZero(v.ValorInss, "ValorInss");
  seZero(v.AliquotaIr, "AliquotaIr");
  seZero(v.ValorIr, "ValorIr");
  seZero(v.AliquotaCsll, "AliquotaCsll");
  seZero(v.ValorCsll, "ValorCsll");
  seZero(v.ValorIss, "ValorIss");
  seZero(v.AliquotaCpp, "AliquotaCpp");
  seZero(v.ValorCpp, "ValorCpp");
  v.RetidoPis = p.StrToSimNao(ok, Texto(x, "RetidoPis"));
  v.RetidoCofins = p.StrToSimNao(ok, Texto(x, "RetidoCofins"));
  v.RetidoInss = p.StrToSimNao(ok, Texto(x, "RetidoInss"));
  v.RetidoIr = p.StrToSimNao(ok, Texto(x, "RetidoIr"));
  v.RetidoCsll = p.StrToSimNao(ok, Texto(x, "RetidoCsll"));
  v.RetidoCpp = p.StrToSimNao(ok, Texto(x, "RetidoCpp"));
  v.OutrasRetencoes = Decimal(x, "OutrasRetencoes");
  v.ValorTotalTributos = Decimal(x, "ValTotTributos");
  if (n.ValoresNfse.BaseCalculo == 0) {
    v.BaseCalculo = Decimal(x, "BaseCalculo");
    n.ValoresNfse.BaseCalculo = v.BaseCalculo;
  }
  if (n.ValoresNfse.ValorIss == 0) n.ValoresNfse.ValorIss = v.ValorIss;
  if (v.Aliquota == 0) v.Aliquota = Decimal(x, "Aliquota", tcDe4);
  v.Aliquota = NormatizarAliquota(v.Aliquota);
  if (n.ValoresNfse.ValorLiquidoNfse == 0) {
    v.ValorLiquidoNfse = Decimal(x, "ValorLiquidoNfse");
    n.ValoresNfse.ValorLiquidoNfse = v.ValorLiquidoNfse;
  }
  v.DescontoCondicionado = Decimal(x, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(x, "DescontoIncondicionado");
  if (v.IssRetido == stNenhum) v.IssRetido = p.StrToSituacaoTributaria(ok, Texto(x, "IssRetido"));
  seZero(v.ValorTaxaTurismo, "ValorTTS");
}

void TNFSeR_ABRASFv2::CalcularValores(bool comTaxaTurismo) {
  TValores& v = NFSe().Servico.Valores;
  if (v.IssRetido == stRetencao) {
    v.ValorIssRetido = v.ValorIss;
    v.ValorIss = 0;
  } else {
    v.ValorIssRetido = 0;
  }
  v.RetencoesFederais =
      v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll + v.ValorCpp;
  const double liquido = abrasf::Centavos(v.ValorServicos - v.RetencoesFederais -
                                          v.OutrasRetencoes - v.ValorIssRetido -
                                          v.DescontoIncondicionado - v.DescontoCondicionado);
  if (v.ValorLiquidoNfse == 0 || v.ValorLiquidoNfse > liquido) v.ValorLiquidoNfse = liquido;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  if (comTaxaTurismo) v.ValorTotalNotaFiscal += v.ValorTaxaTurismo;
}

// ---- Cancellation and substitution ----------------------------------------------------------

void TNFSeR_ABRASFv2::LerNfseCancelamento(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* conf = Filho(no, "Confirmacao");
  if (conf == nullptr) return;
  TNFSe& n = NFSe();
  TConfirmacaoCancelamento& c = n.NfseCancelamento;
  c.ID = abrasf::Atributo(*conf, "Id");
  const dfe::TRUViXmlNode* pedido = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
  if (const dfe::TRUViXmlNode* id = Filho(pedido, "IdentificacaoNfse")) {
    TIdentificacaoNfse& ident = c.Pedido.IdentificacaoNfse;
    ident.Numero = Texto(id, "Numero");
    ident.Cnpj = Texto(id, "Cnpj");
    if (ident.Cnpj.empty()) ident.Cnpj = CpfCnpjDe(id);
    ident.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    ident.CodigoMunicipio = Texto(id, "CodigoMunicipio");
  }
  c.Pedido.CodigoCancelamento = Texto(pedido, "CodigoCancelamento");
  n.SituacaoNfse = snNormal;
  if (const dfe::TRUViXmlNode* inf = Filho(conf, "InfConfirmacaoCancelamento")) {
    c.Sucesso = Logico(inf, "Sucesso");
    c.DataHora = LerDataHoraInfConfirmacao(inf);
    if (c.DataHora > 0) n.SituacaoNfse = snCancelado;
  }
  // A confirmation without a date of its own keeps the date its inner block gave.
  const rtl::TDateTime data = LerDataHoraConfirmacao(conf);
  if (data > 0) c.DataHora = data;
  if (c.DataHora > 0 || n.StatusRps == srCancelado) n.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv2::LerNfseSubstituicao(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* s = Filho(Filho(no, "NfseSubstituicao"), "SubstituicaoNfse");
  if (s == nullptr) return;
  TNFSe& n = NFSe();
  n.NfseSubstituidora = Texto(s, "NfseSubstituidora");
  if (!n.NfseSubstituidora.empty()) n.SituacaoNfse = snSubstituido;
}

// ---- Dates and countries --------------------------------------------------------------------

rtl::TDateTime TNFSeR_ABRASFv2::LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHora");
}
rtl::TDateTime TNFSeR_ABRASFv2::LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataHora");
}
rtl::TDateTime TNFSeR_ABRASFv2::LerDataEmissao(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao");
}
rtl::TDateTime TNFSeR_ABRASFv2::LerDataEmissaoRps(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "DataEmissao");
}
rtl::TDateTime TNFSeR_ABRASFv2::LerCompetencia(const dfe::TRUViXmlNode* no) {
  return DataHora(no, "Competencia", tcDat);
}
int TNFSeR_ABRASFv2::LerCodigoPaisServico(const dfe::TRUViXmlNode* no) {
  return Inteiro(no, "CodigoPais");
}
int TNFSeR_ABRASFv2::LerCodigoPaisTomador(const dfe::TRUViXmlNode* no) {
  return Inteiro(no, "CodigoPais");
}

// ---- INI ------------------------------------------------------------------------------------

bool TNFSeR_ABRASFv2::LerIni() {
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
  LerIniQuartos(ini);
  LerIniItens(ini);
  LerIniServicosAdicionais(ini);
  LerIniComercioExterior(ini);
  LerIniEvento(ini);
  LerIniValores(ini);
  LerIniOrgaoGerador(ini);
  LerIniTribFederal(ini);
  LerIniTribMun(ini);
  LerIniIBSCBSDPS(ini, NFSe().IBSCBS);
  LerIniIBSCBSNFSe(ini, NFSe().infNFSe.IBSCBS);
  return true;
}

void TNFSeR_ABRASFv2::LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini) {
  abrasf::LerIniIdentificacaoNFSe(ini, NFSe());
}

void TNFSeR_ABRASFv2::LerIniIdentificacaoRps(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "IdentificacaoRps");
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.IdentificacaoRps.Numero = s.S("Numero");
  n.IdentificacaoRps.Serie = s.S("Serie");
  n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, s.S("Tipo"));
  n.DataEmissao = s.D("DataEmissao");
  n.DataEmissaoRps = s.D("DataEmissaoRps");
  n.StatusRps = p.StrToStatusRPS(ok, s.S("Status"));
  n.Competencia = s.D("Competencia");
  n.NaturezaOperacao = StrToNaturezaOperacao(s.S("NaturezaOperacao"));
  n.PercentualCargaTributaria = s.N("PercentualCargaTributaria");
  n.ValorCargaTributaria = s.N("ValorCargaTributaria");
  n.PercentualCargaTributariaMunicipal = s.N("PercentualCargaTributariaMunicipal");
  n.ValorCargaTributariaMunicipal = s.N("ValorCargaTributariaMunicipal");
  n.PercentualCargaTributariaEstadual = s.N("PercentualCargaTributariaEstadual");
  n.ValorCargaTributariaEstadual = s.N("ValorCargaTributariaEstadual");
  n.OutrasInformacoes = ComQuebras(s.S("OutrasInformacoes"));
  n.InformacoesComplementares = s.S("InformacoesComplementares");
  n.TipoNota = s.I("TipoNota");
  n.SiglaUF = s.S("SiglaUF");
  n.EspecieDocumento = s.I("EspecieDocumento");
  n.SerieTalonario = s.I("SerieTalonario");
  n.FormaPagamento = s.I("FormaPagamento");
  n.NumeroParcelas = s.I("NumeroParcelas");
  s.DSeTiver("DataPagamento", n.DataPagamento);
}

void TNFSeR_ABRASFv2::LerIniRpsSubstituido(const rtl::TMemIniFile& ini) {
  abrasf::LerIniRpsSubstituido(ini, NFSe(), Provider());
}

void TNFSeR_ABRASFv2::LerIniNFSeCancelamento(const rtl::TMemIniFile& ini) {
  abrasf::LerIniNFSeCancelamento(ini, NFSe());
}

void TNFSeR_ABRASFv2::LerIniPrestador(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Prestador");
  if (!s.Existe()) return;
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ", s.S("CNPJCPF"));
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
  n.Prestador.RazaoSocial = s.S("RazaoSocial");
  // The INI writer's own keys stand in, so that an exported note reads back with them.
  n.RegimeEspecialTributacao =
      p.StrToRegimeEspecialTributacao(ok, s.S("Regime", s.S("RegimeEspTrib")));
  n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN"));
  n.IncentivadorCultural = p.StrToSimNao(ok, s.S("IncentivadorCultural"));
}

void TNFSeR_ABRASFv2::LerIniTomador(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Tomador");
  if (!s.Existe()) return;
  TDadosTomador& t = NFSe().Tomador;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
  t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
  t.IdentificacaoTomador.Nif = s.S("NIF");
  t.RazaoSocial = s.S("RazaoSocial");
  t.Endereco.TipoLogradouro = s.S("TipoLogradouro");
  t.Endereco.Endereco = s.S("Logradouro");
  t.Endereco.Numero = s.S("Numero");
  t.Endereco.Complemento = s.S("Complemento");
  t.Endereco.Bairro = s.S("Bairro");
  t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
  t.Endereco.xMunicipio = s.S("xMunicipio");
  t.Endereco.UF = s.S("UF");
  t.Endereco.CEP = s.S("CEP");
  t.Endereco.CodigoPais = s.I("CodigoPais");
  t.Contato.DDD = s.S("DDD");
  t.Contato.TipoTelefone = s.S("TipoTelefone");
  t.Contato.Telefone = s.S("Telefone");
  t.Contato.Email = s.S("Email");
  t.AtualizaTomador = p.StrToSimNao(ok, s.S("AtualizaTomador", "1"));
  t.TomadorExterior = p.StrToSimNao(ok, s.S("TomadorExterior", "2"));
  t.TomadorSubstitutoTributario = p.StrToSimNao(ok, s.S("TomadorSubstitutoTributario", "2"));
}

void TNFSeR_ABRASFv2::LerIniIntermediario(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Intermediario");
  if (!s.Existe()) return;
  TDadosIntermediario& i = NFSe().Intermediario;
  i.Identificacao.CpfCnpj = s.S("CNPJCPF");
  i.Identificacao.InscricaoMunicipal = s.S("InscricaoMunicipal");
  i.RazaoSocial = s.S("RazaoSocial");
  i.CodigoMunicipio = s.S("CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerIniConstrucaoCivil(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "ConstrucaoCivil");
  if (!s.Existe()) return;
  NFSe().ConstrucaoCivil.CodigoObra = s.S("CodigoObra");
  NFSe().ConstrucaoCivil.Art = s.S("Art");
}

void TNFSeR_ABRASFv2::LerIniServico(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Servico");
  if (!s.Existe()) return;
  TDadosServico& sv = NFSe().Servico;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  sv.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, s.S("ResponsavelRetencao"));
  sv.ItemListaServico = s.S("ItemListaServico");
  sv.xItemListaServico = s.S("xItemListaServico");
  sv.CodigoCnae = s.S("CodigoCnae");
  sv.CodigoTributacaoMunicipio = s.S("CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = s.S("CodigoServicoNacional");
  sv.CodigoTributacaoNacional = s.S("CodigoTributacaoNacional");
  sv.Discriminacao = Trocar(s.S("Discriminacao"), "\r\n", QuebradeLinha);
  sv.CodigoMunicipio = s.S("CodigoMunicipio");
  sv.CodigoNBS = s.S("CodigoNBS");
  sv.CodigoPais = s.I("CodigoPais");
  sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, s.S("ExigibilidadeISS", "1"));
  sv.MunicipioIncidencia = s.I("MunicipioIncidencia");
  sv.xMunicipioIncidencia = s.S("xMunicipioIncidencia");
  sv.NumeroProcesso = s.S("NumeroProcesso");
  sv.InfAdicional = s.S("InfAdicional");
  sv.MunicipioPrestacaoServico = s.S("MunicipioPrestacaoServico");
  sv.CodigoMunicipioLocalPrestacao = rtl::StrToIntDef(sv.CodigoMunicipio, 0);
  sv.ValorTotalRecebido = s.N("ValorTotalRecebido");
  sv.cClassTrib = s.S("CClassTribReg", s.S("cClassTrib"));
  sv.INDOP = s.S("CIndOp");
}

void TNFSeR_ABRASFv2::LerIniQuartos(const rtl::TMemIniFile&) {}

void TNFSeR_ABRASFv2::LerIniItens(const rtl::TMemIniFile& ini) {
  abrasf::LerIniItens(ini, NFSe(), QuebradeLinha,
                      [&](TItemServicoCollectionItem& item, int indice) {
                        LerIniItemAdicional(ini, item, indice);
                      });
}

void TNFSeR_ABRASFv2::LerIniItemAdicional(const rtl::TMemIniFile&, TItemServicoCollectionItem&,
                                          int) {}
void TNFSeR_ABRASFv2::LerIniServicosAdicionais(const rtl::TMemIniFile&) {}
void TNFSeR_ABRASFv2::LerIniComercioExterior(const rtl::TMemIniFile&) {}
void TNFSeR_ABRASFv2::LerIniEvento(const rtl::TMemIniFile&) {}

void TNFSeR_ABRASFv2::LerIniValores(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "Valores");
  if (!s.Existe()) return;
  TValores& v = NFSe().Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  bool ok = false;
  v.BaseCalculo = s.N("BaseCalculo");
  v.IrrfIndenizacao = s.N("IrrfIndenizacao");
  v.ValorServicos = s.N("ValorServicos");
  v.ValorDeducoes = s.N("ValorDeducoes");
  v.AliquotaPis = s.N("AliquotaPis");
  v.RetidoPis = p.StrToSimNao(ok, s.S("RetidoPis"));
  v.ValorPis = s.N("ValorPis");
  v.AliquotaCofins = s.N("AliquotaCofins");
  v.RetidoCofins = p.StrToSimNao(ok, s.S("RetidoCofins"));
  v.ValorCofins = s.N("ValorCofins");
  v.AliquotaInss = s.N("AliquotaInss");
  v.RetidoInss = p.StrToSimNao(ok, s.S("RetidoInss"));
  v.ValorInss = s.N("ValorInss");
  v.AliquotaIr = s.N("AliquotaIr");
  v.RetidoIr = p.StrToSimNao(ok, s.S("RetidoIr"));
  v.ValorIr = s.N("ValorIr");
  v.AliquotaCsll = s.N("AliquotaCsll");
  v.RetidoCsll = p.StrToSimNao(ok, s.S("RetidoCsll"));
  v.ValorCsll = s.N("ValorCsll");
  v.AliquotaCpp = s.N("AliquotaCpp");
  v.RetidoCpp = p.StrToSimNao(ok, s.S("RetidoCpp"));
  v.ValorCpp = s.N("ValorCpp");
  v.OutrasRetencoes = s.N("OutrasRetencoes");
  v.ValorTotalTributos = s.N("ValorTotalTributos");
  v.ValorIss = s.N("ValorIss");
  v.ValorTaxaTurismo = s.N("ValorTaxaTurismo");
  v.QtdeDiaria = s.N("QtdeDiaria");
  v.Aliquota = s.N("Aliquota");
  v.DescontoIncondicionado = s.N("DescontoIncondicionado");
  v.DescontoCondicionado = s.N("DescontoCondicionado");
  v.IssRetido = p.StrToSituacaoTributaria(ok, s.S("ISSRetido"));
}

void TNFSeR_ABRASFv2::LerIniOrgaoGerador(const rtl::TMemIniFile& ini) {
  abrasf::LerIniOrgaoGerador(ini, NFSe());
}

void TNFSeR_ABRASFv2::LerIniTribFederal(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "tribFederal");
  if (!s.Existe()) return;
  TValores& v = NFSe().Servico.Valores;
  bool ok = false;
  v.tribFed.CST = StrToCST(ok, s.S("CST"));
  v.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, s.S("tpRetPisCofins"));
  v.tpRetPisCofins = v.tribFed.tpRetPisCofins;
}

void TNFSeR_ABRASFv2::LerIniTribMun(const rtl::TMemIniFile& ini) {
  const ini::TSecao s(ini, "tribMun");
  if (!s.Existe()) return;
  bool ok = false;
  NFSe().Servico.Valores.tribMun.tpImunidade = StrTotpImunidade(ok, s.S("tpImunidade"));
}

}  // namespace nfse
