#include "fiscal/nfse/providers/ctaconsult_proprio.h"

#include <cmath>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/codigos_municipio_tom.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr detail::TPar<TTributacao> kCtaConsultTributacao[] = {
    {"1", ttIsentaISS},          {"2", ttImune},         {"3", ttExigibilidadeSusp},
    {"4", ttTributavel},         {"5", ttNaoIncidencianoMunic}, {"6", ttTributavelSN},
    {"7", ttTributavelFixo},     {"8", ttNaoTributavel}, {"9", ttMEI}};
constexpr detail::TPar<TTributacao> kCtaConsultTributacaoDescr[] = {
    {"1 - Isenta de ISS", ttIsentaISS},
    {"2 - Imune", ttImune},
    {"3 - Exigibilidade Susp.Dec.J/Proc.A", ttExigibilidadeSusp},
    {"4 - Tributável", ttTributavel},
    {"5 - Não Incidência no Município", ttNaoIncidencianoMunic},
    {"6 - Tributável S.N.", ttTributavelSN},
    {"7 - Tributável Fixo", ttTributavelFixo},
    {"8 - Não Tributável", ttNaoTributavel},
    {"9 - Micro Empreendedor Individual(MEI)", ttMEI}};

constexpr int kCtaConsultMaxItens = 99;

std::string DataHoraIso(rtl::TDateTime d) {
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", d);
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

std::string TNFSeW_CTAConsult::CodigoTOM(const std::string& ibge) {
  return CodIBGEToCodTOM(rtl::StrToIntDef(rtl::Trim(ibge), 0));
}

bool TNFSeW_CTAConsult::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("nfse"));
  TRUViXmlNode& raiz = *Document().Root();
  const TNFSe& n = NFSe();
  const TDadosPrestador& p = n.Prestador;
  Anexar(raiz, GerarPessoa("prestador", p.IdentificacaoPrestador, p.RazaoSocial, p.Endereco,
                           p.Contato));
  Anexar(raiz, GerarTomador());
  const TDadosIntermediario& i = n.Intermediario;
  if (!i.Identificacao.CpfCnpj.empty())
    Anexar(raiz, GerarPessoa("intermediador", i.Identificacao, i.RazaoSocial, i.Endereco,
                             i.Contato));
  Anexar(raiz, GerarAtividade());
  TNoXml deducoes = CriarElemento("deducoes");
  Campo(*deducoes, tcStr, "#1", "tipo", 1, 1, 1,
        Provider().TipoDeducaoToStr(n.Servico.Valores.TipoDeducao));
  Anexar(raiz, std::move(deducoes));
  Anexar(raiz, GerarDetalhamento());
  return true;
}

TNoXml TNFSeW_CTAConsult::GerarPessoa(const char* nome, const TIdentificacao& id,
                                      const std::string& razao, const TEndereco& endereco,
                                      const TContato& contato) {
  TNoXml e = CriarElemento(nome);
  const bool juridica = id.CpfCnpj.size() >= 14;
  Campo(*e, tcStr, "#1", "tipoPessoa", 1, 1, 1, juridica ? "2" : "1");
  if (juridica) Campo(*e, tcStr, "#1", "cnpj", 14, 14, 1, id.CpfCnpj);
  else Campo(*e, tcStr, "#1", "cpf", 11, 11, 1, id.CpfCnpj);
  Campo(*e, tcStr, "#1", "inscricaoMunicipal", 1, 16, 1, id.InscricaoMunicipal);
  Campo(*e, tcStr, "#1", "razaoSocial", 1, 60, 1, razao);
  Anexar(*e, GerarEndereco(endereco));
  Campo(*e, tcStr, "#1", "email", 1, 100, 1, contato.Email);
  Campo(*e, tcStr, "#1", "telefoneDdd", 1, 2, 1, contato.DDD);
  Campo(*e, tcStr, "#1", "telefoneNumero", 1, 10, 1, contato.Telefone);
  return e;
}

TNoXml TNFSeW_CTAConsult::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  const TIdentificacao& id = t.IdentificacaoTomador;
  TNoXml e = CriarElemento("tomador");
  Campo(*e, tcStr, "#1", "tomadorIdentificado", 1, 1, 1, id.CpfCnpj.empty() ? "2" : "1");
  if (id.CpfCnpj.empty()) return e;
  const bool juridica = id.CpfCnpj.size() >= 14;
  Campo(*e, tcStr, "#1", "tipoPessoa", 1, 1, 1, juridica ? "2" : "1");
  if (juridica) Campo(*e, tcStr, "#1", "cnpj", 14, 14, 1, id.CpfCnpj);
  else Campo(*e, tcStr, "#1", "cpf", 11, 11, 1, id.CpfCnpj);
  Campo(*e, tcStr, "#1", "inscricaoMunicipal", 1, 16, 0, id.InscricaoMunicipal);
  Campo(*e, tcStr, "#1", "razaoSocial", 1, 60, 1, t.RazaoSocial);
  Anexar(*e, GerarEndereco(t.Endereco));
  Campo(*e, tcStr, "#1", "email", 1, 100, 0, t.Contato.Email);
  Campo(*e, tcStr, "#1", "telefoneDdd", 1, 2, 0, t.Contato.DDD);
  Campo(*e, tcStr, "#1", "telefoneNumero", 1, 10, 0, t.Contato.Telefone);
  Campo(*e, tcStr, "#1", "apelido", 1, 60, 0, t.NomeFantasia);
  return e;
}

TNoXml TNFSeW_CTAConsult::GerarEndereco(const TEndereco& d) {
  TNoXml e = CriarElemento("endereco");
  Campo(*e, tcStr, "#1", "logradouro", 1, 60, 1, d.Endereco + ", " + d.Numero);
  Campo(*e, tcStr, "#1", "complemento", 1, 60, 1, d.Complemento);
  Campo(*e, tcStr, "#1", "bairro", 1, 60, 1, d.Bairro);
  Campo(*e, tcStr, "#1", "cep", 1, 8, 1, d.CEP);
  Campo(*e, tcStr, "#1", "codigoMunipio", 1, 5, 1, CodigoTOM(d.CodigoMunicipio));
  Campo(*e, tcStr, "#1", "descricaoMunicipio", 1, 60, 1, d.xMunicipio);
  Campo(*e, tcStr, "#1", "codigoEstado", 2, 2, 1, d.UF);
  Campo(*e, tcStr, "#1", "descricaoEstado", 2, 2, 1, d.UF);
  return e;
}

TNoXml TNFSeW_CTAConsult::GerarAtividade() {
  const TDadosServico& s = NFSe().Servico;
  TNoXml e = CriarElemento("atividadeExecutada");
  Campo(*e, tcStr, "#1", "codigoServico", 1, 5, 1, rtl::OnlyNumber(s.ItemListaServico));
  CampoComQuebras(*e, "#1", "descricaoServico", 1, 100, 1, s.Discriminacao);
  Campo(*e, tcStr, "#1", "codigoAtividade", 1, 20, 1, s.CodigoCnae);
  Campo(*e, tcStr, "#1", "descricaoAtividade", 1, 100, 1, s.Descricao);
  TNoXml local = CriarElemento("localPrestacao");
  Campo(*local, tcStr, "#1", "codigoEstado", 2, 2, 1, s.UFPrestacao);
  Campo(*local, tcStr, "#1", "descricaoEstado", 2, 2, 1, s.UFPrestacao);
  Campo(*local, tcStr, "#1", "codigoMunipio", 1, 5, 1, CodigoTOM(s.CodigoMunicipio));
  Campo(*local, tcStr, "#1", "descricaoMunicipio", 1, 60, 1, s.MunicipioPrestacaoServico);
  Anexar(*e, std::move(local));
  Campo(*e, tcStr, "#1", "tipoTributacao", 1, 1, 1, Provider().TributacaoToStr(s.Tributacao));
  Campo(*e, tcStr, "#1", "tipoRecolhimento", 1, 1, 1, NFSe().TipoRecolhimento);
  Campo(*e, tcDe4, "#1", "aliquota", 1, 7, 1, s.Valores.Aliquota);
  return e;
}

TNoXml TNFSeW_CTAConsult::GerarDetalhamento() {
  const TDadosServico& s = NFSe().Servico;
  const TValores& v = s.Valores;
  TNoXml e = CriarElemento("detalhamentoNota");
  CampoComQuebras(*e, "#1", "descricaoNota", 1, 256, 1, s.Discriminacao);

  TNoXml itens = CriarElemento("itensServico");
  for (int k = 0; k < s.ItemServico.Count(); ++k) {
    const TItemServicoCollectionItem& it = s.ItemServico.Items(k);
    TNoXml item = CriarElemento("item");
    item->SetAttribute("nItem", std::to_string(k + 1));
    Campo(*item, tcStr, "#1", "tributavel", 1, 5, 1, Provider().SimNaoToStr(it.Tributavel));
    Campo(*item, tcStr, "#1", "descricao", 1, 60, 1, it.Descricao);
    // The layout counts whole units only: a fractional quantity goes as 0.
    const int64_t quantidade =
        it.Quantidade == std::trunc(it.Quantidade) ? static_cast<int64_t>(it.Quantidade) : 0;
    Campo(*item, tcInt, "#1", "quantidade", 1, 4, 1, quantidade);
    Campo(*item, tcDe2, "#1", "valorUnitario", 1, 15, 1, it.ValorUnitario);
    Campo(*item, tcDe2, "#1", "valorTotal", 1, 15, 1, it.ValorTotal);
    Anexar(*itens, std::move(item));
  }
  if (s.ItemServico.Count() > kCtaConsultMaxItens)
    RegistrarAlerta("#", "item", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kCtaConsultMaxItens));
  Anexar(*e, std::move(itens));

  TNoXml totais = CriarElemento("totais");
  Campo(*totais, tcDe2, "#1", "valotTotalNota", 1, 15, 1, v.ValorLiquidoNfse);
  Campo(*totais, tcDe2, "#1", "valorTotalServico", 1, 15, 1, v.ValorServicos);
  Campo(*totais, tcDe2, "#1", "valorTotalDeducao", 1, 15, 1, v.ValorDeducoes);
  Campo(*totais, tcDe2, "#1", "valorTotalISS", 1, 15, 1, v.ValorIss);
  Campo(*totais, tcDe2, "#1", "valorReducaoBC", 1, 15, 1, v.ValorDeducoes);
  Anexar(*e, std::move(totais));

  if (s.Imposto.Count() > 0) {
    TNoXml impostos = CriarElemento("impostosFederais");
    for (int k = 0; k < s.Imposto.Count(); ++k) {
      const TImpostoCollectionItem& i = s.Imposto.Items(k);
      TNoXml imposto = CriarElemento("imposto");
      imposto->SetAttribute("nItem", std::to_string(k + 1));
      Campo(*imposto, tcInt, "#1", "codigoImposto", 1, 4, 1, i.Codigo);
      Campo(*imposto, tcStr, "#1", "descricaoImposto", 1, 60, 1, i.Descricao);
      Campo(*imposto, tcDe4, "#1", "aliquota", 1, 8, 1, i.Aliquota);
      Campo(*imposto, tcDe2, "#1", "valorImposto", 1, 15, 1, i.Valor);
      Anexar(*impostos, std::move(imposto));
    }
    if (s.Imposto.Count() > kCtaConsultMaxItens)
      RegistrarAlerta("#", "imposto", "",
                      "Número de ocorrências maior que o máximo permitido - Máximo " +
                          std::to_string(kCtaConsultMaxItens));
    Anexar(*e, std::move(impostos));
  }
  return e;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_CTAConsult::XmlEhNFSe(const std::string& xml) {
  return xml.find("NOTA") != std::string::npos;
}

bool TNFSeR_CTAConsult::LerXml() {
  PrepararLeitura();
  if (tpXML == txmlNFSe) LerCampoLink();
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceCTAConsult::TRUViNFSeXWebserviceCTAConsult(TRUViNFSeX& owner,
                                                               TMetodo metodo,
                                                               const std::string& url,
                                                               const std::string& nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceCTAConsult::Executar(const std::string& cabecalho,
                                                     const std::string& msg,
                                                     const char* resposta) {
  SetMsgOrig(msg);
  // Escaped in full: a value's own "&amp;" must reach the service's document as written.
  const std::string corpo = "<wsn:executar><arg0>" + EscaparValorXml(cabecalho) +
                            "</arg0><arg1>" + EscaparValorXml(msg) +
                            "</arg1></wsn:executar>";
  return TRUViNFSeXWebservice::Executar("", corpo, {"return", resposta},
                                        {"xmlns:wsn=\"" + nameSpace_ + "\""});
}

std::string TRUViNFSeXWebserviceCTAConsult::GerarNFSe(const std::string& aCabecalho,
                                                      const std::string& aMSG) {
  return Executar(aCabecalho, aMSG, "retornoNfseLote");
}

std::string TRUViNFSeXWebserviceCTAConsult::Cancelar(const std::string& aCabecalho,
                                                     const std::string& aMSG) {
  return Executar(rtl::StringReplace(aCabecalho, "cabecalhoNfseLote",
                                     "cabecalhoCancelamentoNfseLote", rtl::rfReplaceAll),
                  aMSG, "retornoCancelamentoNfseLote");
}

std::string TRUViNFSeXWebserviceCTAConsult::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverPrefixosPadrao(
      LimparRetornoProprio(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), false));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderCTAConsult::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.DetalharServico = true;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ElementosSecretos = {"token"};
  ConfigMsgDados().UsarNumLoteConsLote = true;
  const TWebserviceInfo& w =
      g.Ambiente == dfe::taHomologacao ? ConfigWebServices().Homologacao
                                       : ConfigWebServices().Producao;
  DefinirTodosNameSpaces(w.XMLNameSpace);
  ConfigMsgDados().DadosCabecalho = Cabecalho();
  // The vendor's schemas are not carried: the messages go unvalidated.
  DefinirTodosSchemas("***");
  ConfigSchemas().GerarNFSe = "RecepcaoNFSe_v1.00.xsd";
  ConfigSchemas().CancelarNFSe = "CancelamentoNFSe_v1.00.xsd";
  ConfigSchemas().Validar = false;
}

std::string TRUViNFSeProviderCTAConsult::NameSpaceConfigurado(bool dados) {
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? ConfigWebServices().Homologacao : ConfigWebServices().Producao;
  const std::string& ns = dados ? w.XMLNameSpace : w.NameSpace;
  if (!ns.empty()) return ns;
  const std::string chave = std::string(homologacao ? "Hom" : "Pro") +
                            (dados ? "XMLNameSpace" : "NameSpace");
  throw ERUViNFSeException("Namespace do serviço do provedor " +
                           Owner().Configuracoes().Geral().xProvedor() +
                           " não informado: chave " + chave + " do INI de serviços");
}

std::string TRUViNFSeProviderCTAConsult::Cabecalho() {
  const TWebserviceInfo& w = ConfigGeral().Ambiente == dfe::taHomologacao
                                 ? ConfigWebServices().Homologacao
                                 : ConfigWebServices().Producao;
  return "<cabecalhoNfseLote xmlns=\"" + w.XMLNameSpace + "\"><versao>1.00</versao><ambiente>" +
         (ConfigGeral().Ambiente == dfe::taProducao ? "1" : "2") +
         "</ambiente></cabecalhoNfseLote>";
}

std::string TRUViNFSeProviderCTAConsult::Identificacao(rtl::TDateTime emissao) {
  return "<codigoMunicipio>" +
         CodIBGEToCodTOM(Owner().Configuracoes().Geral().CodigoMunicipio()) +
         "</codigoMunicipio><dtEmissao>" + DataHoraIso(emissao) + "</dtEmissao>";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderCTAConsult::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_CTAConsult>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderCTAConsult::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_CTAConsult>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderCTAConsult::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceCTAConsult>(Owner(), metodo, url,
                                                          NameSpaceConfigurado(false));
}

std::string TRUViNFSeProviderCTAConsult::PrepararRpsParaLote(const std::string& xml) {
  return ConteudoDoElemento(xml, "nfse");
}

void TRUViNFSeProviderCTAConsult::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                      TNFSeParamsResponse& p) {
  const std::string ns = NameSpaceConfigurado(true);
  // The header follows the environment of this moment.
  ConfigMsgDados().DadosCabecalho = Cabecalho();
  const std::string token = Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz;
  r.ArquivoEnvio = "<nfseLote xmlns=\"" + ns + "\">" + Identificacao(rtl::Now()) +
                   "<notaIntermediada>2</notaIntermediada><autenticacao><token>" +
                   EscaparValorXml(token) + "</token></autenticacao>" + p.Xml + "</nfseLote>";
}

void TRUViNFSeProviderCTAConsult::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                      TNFSeWebserviceResponse& r,
                                                      const std::string&, const std::string&) {
  const TRUViXmlNode* lista = Filho(raiz, "erros");
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* erro : Filhos(lista, "erro"))
    AdicionarErro(r, Texto(erro, "codigo"), Texto(erro, "descricao"));
}

void TRUViNFSeProviderCTAConsult::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.Protocolo = Texto(&raiz, "protocolo");
    r.Situacao = Texto(&raiz, "codigoStatus");
    r.NumeroNota = Texto(&raiz, "numeroNota");
    r.Link = Texto(&raiz, "linkPdfNota");
    r.CodigoVerificacao = Texto(&raiz, "chaveSeguranca");
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderCTAConsult::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (i.ChaveNFSe.empty()) return AdicionarErro(r, "X118", "Chave da NFSe não informada.");
  if (i.DataEmissaoNFSe == 0)
    return AdicionarErro(r, "X122", "Data Emissão da NFSe não informada.");
  const std::string ns = NameSpaceConfigurado(true);
  ConfigMsgDados().DadosCabecalho = Cabecalho();
  const std::string token = Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz;
  r.ArquivoEnvio = "<cancelamentoNfseLote xmlns=\"" + ns + "\">" +
                   Identificacao(i.DataEmissaoNFSe) + "<autenticacao><token>" +
                   EscaparValorXml(token) + "</token></autenticacao><numeroNota>" +
                   EscaparValorXml(i.NumeroNFSe) + "</numeroNota><chaveSeguranca>" +
                   EscaparValorXml(i.ChaveNFSe) + "</chaveSeguranca></cancelamentoNfseLote>";
}

void TRUViNFSeProviderCTAConsult::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.Protocolo = Texto(&raiz, "protocolo");
    r.Situacao = Texto(&raiz, "codigoStatus");
    LerMensagensRetorno(&raiz, r, "", "");
    r.Sucesso = r.Erros.Count() == 0;
  });
}

std::string TRUViNFSeProviderCTAConsult::TributacaoToStr(TTributacao t) {
  return detail::TextoDoPar(kCtaConsultTributacao, t);
}

TTributacao TRUViNFSeProviderCTAConsult::StrToTributacao(bool& ok, const std::string& s) {
  return detail::ValorDoPar(ok, s, kCtaConsultTributacao);
}

std::string TRUViNFSeProviderCTAConsult::TributacaoDescricao(TTributacao t) {
  return detail::TextoDoPar(kCtaConsultTributacaoDescr, t);
}

}  // namespace nfse
