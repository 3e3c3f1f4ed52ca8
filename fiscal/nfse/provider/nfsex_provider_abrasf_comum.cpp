#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"

#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace nfse {

TNamespacesMensagem RegraNamespaces(const TConfigMsgDados& m, const TDocElement& d,
                                    const std::string& comparar) {
  TNamespacesMensagem r;
  if (!d.xmlns.empty()) {
    if (!m.Prefixo.empty()) {
      r.NameSpace = " xmlns:" + m.Prefixo + "=\"" + d.xmlns + "\"";
      r.Prefixo = m.Prefixo + ":";
    } else {
      r.NameSpace = " xmlns=\"" + d.xmlns + "\"";
    }
  }
  if (m.XmlRps.xmlns.empty()) return r;
  if (m.XmlRps.xmlns != comparar && (!m.Prefixo.empty() || !m.PrefixoTS.empty())) {
    if (!m.PrefixoTS.empty()) {
      r.NameSpace += " xmlns:" + m.PrefixoTS + "=\"" + m.XmlRps.xmlns + "\"";
      r.Prefixo2 = m.PrefixoTS + ":";
    } else {
      r.NameSpace += " xmlns=\"" + m.XmlRps.xmlns + "\"";
    }
  } else if (!m.PrefixoTS.empty()) {
    r.Prefixo2 = m.PrefixoTS + ":";
  }
  return r;
}

namespace abrasf {

namespace {

void Adicionar(TNFSeEventoCollection& lista, const std::string& codigo,
               const std::string& descricao, const std::string& correcao) {
  TNFSeEventoCollectionItem& e = lista.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
  e.Correcao = correcao;
}

bool FimDeNome(char c) {
  return c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\r' || c == '\n';
}

// The first whole element of that local name (any prefix), start tag to end tag; "".
std::string ElementoInteiro(const std::string& xml, const std::string& nome) {
  size_t pos = 0;
  while ((pos = xml.find('<', pos)) != std::string::npos) {
    size_t ini = pos + 1;
    size_t fimNome = ini;
    while (fimNome < xml.size() && !FimDeNome(xml[fimNome])) ++fimNome;
    std::string qualificado = xml.substr(ini, fimNome - ini);
    const size_t doisPontos = qualificado.find(':');
    const std::string local =
        doisPontos == std::string::npos ? qualificado : qualificado.substr(doisPontos + 1);
    if (rtl::LowerCase(local) == rtl::LowerCase(nome) && !qualificado.empty() &&
        qualificado[0] != '/') {
      const std::string fecho = "</" + qualificado + ">";
      const size_t fim = xml.find(fecho, fimNome);
      if (fim == std::string::npos) return "";
      return xml.substr(pos, fim + fecho.size() - pos);
    }
    pos = ini;
  }
  return "";
}

}  // namespace

void AdicionarErro(TNFSeWebserviceResponse& r, const std::string& codigo,
                   const std::string& descricao, const std::string& correcao) {
  Adicionar(r.Erros, codigo, descricao, correcao);
}

void AdicionarAlerta(TNFSeWebserviceResponse& r, const std::string& codigo,
                     const std::string& descricao, const std::string& correcao) {
  Adicionar(r.Alertas, codigo, descricao, correcao);
}

dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* e, const std::string& nome) {
  return e == nullptr ? nullptr : e->Childrens().FindAnyNs(nome);
}

std::vector<dfe::TRUViXmlNode*> Filhos(const dfe::TRUViXmlNode* e, const std::string& nome) {
  if (e == nullptr) return {};
  return e->Childrens().FindAllAnyNs(nome);
}

dfe::TRUViXmlNode* PrimeiroFilho(const dfe::TRUViXmlNode* e,
                                 std::initializer_list<const char*> nomes) {
  if (e == nullptr) return nullptr;
  for (const char* n : nomes)
    if (dfe::TRUViXmlNode* f = e->Childrens().FindAnyNs(n)) return f;
  return nullptr;
}

void LerIdentificacaoNfse(const dfe::TRUViXmlNode& ident, TIdentificacaoNfse& i) {
  i.Numero = Texto(&ident, "Numero");
  if (const dfe::TRUViXmlNode* doc = Filho(&ident, "CpfCnpj")) {
    i.Cnpj = Texto(doc, "Cnpj");
    if (i.Cnpj.empty()) i.Cnpj = Texto(doc, "Cpf");
  } else {
    i.Cnpj = Texto(&ident, "Cnpj");
  }
  i.InscricaoMunicipal = Texto(&ident, "InscricaoMunicipal");
  i.CodigoMunicipio = Texto(&ident, "CodigoMunicipio");
}

std::string Texto(const dfe::TRUViXmlNode* e, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(e, nome), dfe::tcStr));
}

int Inteiro(const dfe::TRUViXmlNode* e, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(Filho(e, nome), dfe::tcInt));
}

rtl::TDateTime Data(const dfe::TRUViXmlNode* e, const std::string& nome, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(Filho(e, nome), tipo));
}

std::string Atributo(const dfe::TRUViXmlNode* e, const std::string& nome) {
  if (e == nullptr) return "";
  return dfe::ObterConteudoAtributo(e->Attributes().Items(nome));
}

void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(dfe::TRUViXmlNode&)>& ler) {
  if (r.ArquivoRetorno.empty()) {
    AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    return;
  }
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(r.ArquivoRetorno);
    dfe::TRUViXmlNode* raiz = doc.Root();
    if (raiz == nullptr) throw rtl::Exception("documento sem elemento raiz");
    ler(*raiz);
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

std::string DocumentoCancelamento(const std::string& arquivoEnvio,
                                  const std::string& arquivoRetorno,
                                  const std::string& elementoData) {
  const std::string raiz = "CancelarNfseEnvio";
  const size_t p = arquivoEnvio.find(raiz);
  const size_t ini = p == std::string::npos ? 0 : p + raiz.size();
  const size_t fim = arquivoEnvio.find('>', ini);
  std::string ns =
      rtl::Trim(arquivoEnvio.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini));
  if (!ns.empty() && ns.back() == '/') ns.pop_back();
  return "<Cancelamento" + (ns.empty() ? "" : " " + ns) + ">" +
         ElementoInteiro(arquivoEnvio, "Pedido") + ElementoInteiro(arquivoRetorno, elementoData) +
         "</Cancelamento>";
}

}  // namespace abrasf

// ---- TRUViNFSeProviderABRASF ---------------------------------------------------------------

void TRUViNFSeProviderABRASF::Recusar(const std::string& passo) {
  Owner().SetStatus(stNFSeIdle);
  throw ERUViNFSeException("Serviço " + passo + " não implementado para este provedor.");
}

std::string TRUViNFSeProviderABRASF::RpsParaLote(TNotaFiscal& nota, bool assinar,
                                                 const std::string& prefixo2) {
  nota.GerarXML();
  std::string xml = ConverterXMLParaUTF8(nota.XmlRps);
  xml = rtl::StringReplace(xml, "\r\n", "", rtl::rfReplaceAll);
  xml = rtl::StringReplace(xml, "\r", "", rtl::rfReplaceAll);
  xml = rtl::StringReplace(xml, "\n", "", rtl::rfReplaceAll);
  nota.XmlRps = xml;
  if (assinar) {
    const TDocElement& e = ConfigMsgDados().XmlRps;
    const std::string atributo = NomeAtributoId();
    nota.XmlRps =
        Owner().SSL().Assinar(nota.XmlRps, prefixo2 + e.DocElemento, e.InfElemento, "", "", "",
                              atributo, MontarIdAssinatura(nota.XmlRps, e.DocElemento, atributo));
  }
  SalvarArquivoRps(nota);
  return PrepararRpsParaLote(RemoverDeclaracaoXML(nota.XmlRps));
}

std::string TRUViNFSeProviderABRASF::ListaRps(bool assinar, const std::string& prefixo2) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  std::string lista;
  for (int i = 0; i < notas.Count(); ++i) lista += RpsParaLote(notas.Items(i), assinar, prefixo2);
  lista = rtl::StringReplace(lista, "\r", "", rtl::rfReplaceAll);
  return rtl::StringReplace(lista, "\n", "", rtl::rfReplaceAll);
}

void TRUViNFSeProviderABRASF::ConferirQuantidades(TNFSeEmiteResponse& r, bool minimoNoUnitario) {
  using abrasf::AdicionarErro;
  const int n = Owner().NotasFiscais().Count();
  if (r.NumeroLote.empty()) AdicionarErro(r, "X111", "Número do Lote não informado.");
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (n < r.MinRps && (minimoNoUnitario || r.ModoEnvio != meUnitario))
    AdicionarErro(r, "X005",
                  "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) +
                      " RPS). Quantidade atual: " + std::to_string(n));
}

void TRUViNFSeProviderABRASF::LerConfirmacaoSubstituicao(const dfe::TRUViXmlNode* comp,
                                                         TNFSeWebserviceResponse& r) {
  const dfe::TRUViXmlNode* subst = abrasf::Filho(comp, "NfseSubstituicao");
  if (subst == nullptr) return;
  if (const dfe::TRUViXmlNode* s = abrasf::Filho(subst, "SubstituicaoNfse"))
    r.NumNotaSubstituidora = abrasf::Texto(s, "NfseSubstituidora");
  if (!r.NumNotaSubstituidora.empty()) r.DescSituacao = "Nota Substituida";
}

std::string TRUViNFSeProviderABRASF::PrestadorCpfCnpj(const std::string& p2) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<" + p2 + "CpfCnpj>" + MontarTagCpfCnpj(e.CNPJ, p2) + "</" + p2 + "CpfCnpj>" +
         MontarTagInscricaoMunicipal(e.InscMun, p2);
}

std::string TRUViNFSeProviderABRASF::PrestadorCnpj(const std::string& p2) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<" + p2 + "Cnpj>" + rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)) + "</" + p2 + "Cnpj>" +
         MontarTagInscricaoMunicipal(e.InscMun, p2);
}

TNotaFiscal& TRUViNFSeProviderABRASF::CarregarESalvar(TNotaFiscal* nota,
                                                      const dfe::TRUViXmlNode& comp) {
  TNotaFiscal& n = CarregarNFSeRetornada(nota, comp.OuterXml());
  SalvarArquivoNFSe(n);
  return n;
}

std::string TRUViNFSeProviderABRASF::NameSpaceDoProvedor() const {
  auto& self = const_cast<TRUViNFSeProviderABRASF&>(*this);
  const bool homologacao = self.ConfigGeral().Ambiente == dfe::taHomologacao;
  const TWebserviceInfo& w =
      homologacao ? self.ConfigWebServices().Homologacao : self.ConfigWebServices().Producao;
  if (w.NameSpace.empty())
    throw ERUViNFSeException(
        "Namespace do serviço do provedor " + Owner().Configuracoes().Geral().xProvedor() +
        " não informado: chave " + (homologacao ? "HomNameSpace" : "ProNameSpace") +
        " do INI de serviços");
  return w.NameSpace;
}

std::string TRUViNFSeProviderABRASF::SalvarCancelamento(const std::string& id,
                                                        const std::string& documento) {
  return SalvarArquivoCancelamento(NomeArquivoSeguro(id) + "-procCancNFSe", documento);
}

void TRUViNFSeProviderABRASF::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  Recusar("Preparar Consulta Link NFSe");
}
void TRUViNFSeProviderABRASF::PrepararGerarToken(TNFSeGerarTokenResponse&) {
  Recusar("Preparar Gerar Token");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&,
                                                      TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Token");
}
void TRUViNFSeProviderABRASF::PrepararEnviarEvento(TNFSeEnviarEventoResponse&) {
  Recusar("Preparar Enviar Evento");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse&,
                                                        TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Enviar Evento");
}
void TRUViNFSeProviderABRASF::PrepararConsultarEvento(TNFSeConsultarEventoResponse&) {
  Recusar("Preparar Consultar Evento");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse&,
                                                           TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Evento");
}
void TRUViNFSeProviderABRASF::PrepararConsultarDFe(TNFSeConsultarDFeResponse&) {
  Recusar("Preparar Consultar DFe");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse&,
                                                        TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar DFe");
}
void TRUViNFSeProviderABRASF::PrepararConsultarParam(TNFSeConsultarParamResponse&) {
  Recusar("Preparar Consultar Param");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse&,
                                                          TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Param");
}
void TRUViNFSeProviderABRASF::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) {
  Recusar("Preparar Consultar Seq RPS");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse&,
                                                           TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Seq RPS");
}
void TRUViNFSeProviderABRASF::PrepararObterDANFSE(TNFSeObterDANFSEResponse&) {
  Recusar("Preparar Obter Danfse");
}
void TRUViNFSeProviderABRASF::GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&,
                                                       TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Obter Danfse");
}

}  // namespace nfse
