#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"

#include <cctype>

#include "fiscal/core/dfe_ssl.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

constexpr const char* kDeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kQuebra = "\r\n";

std::string TrocarNotasFiscais(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// "encoding" and, after it, "utf-8" among the first 50 characters, in any case.
bool DeclaraUTF8(const std::string& texto) {
  const std::string inicio = rtl::LowerCase(texto.substr(0, 50));
  const std::size_t p = inicio.find("encoding");
  return p != std::string::npos && inicio.find("utf-8", p) != std::string::npos;
}

// The text without a leading "<?xml ...?>" declaration.
std::string SemDeclaracao(const std::string& texto) {
  const std::size_t inicio = texto.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos || texto.compare(inicio, 5, "<?xml") != 0) return texto;
  const std::size_t fim = texto.find("?>", inicio);
  if (fim == std::string::npos) return texto;
  return texto.substr(0, inicio) + texto.substr(fim + 2);
}

// The letters, digits and "-" of an identifier: what a file name made from note fields keeps.
std::string NomeSeguro(const std::string& id) {
  std::string nome;
  for (const char c : id)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') nome += c;
  return nome;
}

// Zero-padded (or cut to its first characters) on the left.
std::string Zeros(const std::string& s, int largura) { return rtl::PadLeft(s, largura, '0'); }

// Of the digits of a taker's or intermediary's document: "1" for a CPF, "2" for a CNPJ,
// "3" for anything else.
std::string IndicadorDocumento(const std::string& digitos) {
  if (digitos.size() == 11) return "1";
  if (digitos.size() == 14) return "2";
  return "3";
}

std::string IssRetidoLetra(TnfseSituacaoTributaria t) {
  switch (t) {
    case stRetencao: return "S";
    case stNormal: return "N";
    default: return "";
  }
}

std::string Valor15(rtl::Currency v) {
  return Zeros(rtl::OnlyNumber(rtl::FormatCurr("#0.00", v)), 15);
}

// The first of `tags` present in `texto`, or "".
template <std::size_t N>
std::string PrimeiraPresente(const std::string& texto, const char* const (&tags)[N]) {
  for (const char* t : tags)
    if (texto.find(t) != std::string::npos) return t;
  return "";
}

// Position just after the n-th `tag` of the text; npos when there are fewer.
std::size_t DepoisDaOcorrencia(const std::string& texto, const std::string& tag, int n) {
  std::size_t p = std::string::npos;
  std::size_t de = 0;
  for (int i = 0; i < n; ++i) {
    p = texto.find(tag, de);
    if (p == std::string::npos) return p;
    de = p + tag.size();
  }
  return de;
}

// With `compactar`, the empty signature elements that the signer writes with an end tag,
// in their self-closing form (the W3C identifiers as the signer writes them).
std::string CompactarAssinatura(const std::string& xml, bool compactar) {
  if (!compactar) return xml;
  static constexpr const char* kElementos[][2] = {
      {"CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
      {"SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
      {"Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature"},
      {"Transform", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"},
      {"DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1"}};
  std::string s = xml;
  for (const auto& e : kElementos) {
    const std::string abertura = std::string("<") + e[0] + " Algorithm=\"" + e[1] + "\"";
    s = TrocarNotasFiscais(s, abertura + "></" + e[0] + ">", abertura + " />");
  }
  return s;
}

}  // namespace

std::string MascararSegredos(std::string texto, const std::vector<std::string>& segredos) {
  for (const std::string& segredo : segredos) {
    const std::string s = rtl::Trim(segredo);
    if (s.size() < 3) continue;
    texto = TrocarNotasFiscais(texto, s, "********");
    texto = TrocarNotasFiscais(texto, detail::EscaparXml(s), "********");
  }
  return texto;
}

// --- NotaFiscal ---------------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& lista) : lista_(lista), nfse_(std::make_unique<TNFSe>()) {
  escritor_ = std::make_unique<TNFSeW>(*nfse_, lista.criarEscritor_);
  leitor_ = lista.criarLeitor_ ? lista.criarLeitor_(*nfse_) : nullptr;
  if (!leitor_) leitor_ = std::make_unique<TNFSeR>(*nfse_);
}

NotaFiscal::~NotaFiscal() {
  // The writer and the reader first, then the model they are bound to.
  escritor_.reset();
  leitor_.reset();
}

TRUViNFSe& NotaFiscal::Componente() const { return lista_.RUViNFSe(); }
TConfiguracoesNFSe& NotaFiscal::Configuracoes() const { return lista_.Configuracoes(); }

void NotaFiscal::SetXMLOriginal(const std::string& valor) {
  xmlOriginal_ = valor;
  xmlAssinado_ = dfe::ContemAssinatura(valor) ? valor : std::string();
}

std::string NotaFiscal::CopiaGravada(const std::string& xml) const {
  return MascararSegredos(xml, {nfse_->Prestador.Senha, nfse_->Prestador.ChaveAcesso});
}

std::string NotaFiscal::GerarXML() {
  TConfiguracoesNFSe& conf = Configuracoes();
  const TGeralConfNFSe& g = conf.Geral();
  const dfe::TWebServicesConf& ws = conf.WebServices();
  const bool homologacao = ws.Ambiente() == dfe::taHomologacao;

  escritor_->SetLayOutXML(ProvedorToLayOutXML(g.Provedor()));
  TNFSeWClass& w = escritor_->NFSeWClass();
  w.Provedor = g.Provedor();
  w.Prefixo3 = g.ConfigGeral().Prefixo3;
  w.Prefixo4 = g.ConfigGeral().Prefixo4;
  w.Identificador = g.ConfigGeral().Identificador;
  w.QuebradeLinha = g.ConfigGeral().QuebradeLinha;
  std::string url = g.ConfigXML().NameSpace;
  url = TrocarNotasFiscais(url, "%NomeURL_HP%", homologacao ? g.xNomeURL_H() : g.xNomeURL_P());
  if (g.Provedor() == proActconv202)
    url = TrocarNotasFiscais(url, "%Ambiente%", homologacao ? "homologacao" : "nfseserv");
  w.URL = url;
  bool ok = false;
  w.VersaoNFSe = StrToVersaoNFSe(ok, g.ConfigXML().VersaoXML);
  w.DefTipos = g.ConfigSchemas().DefTipos;
  w.ServicoEnviar = g.ConfigSchemas().ServicoEnviar;
  w.VersaoDados = g.ConfigXML().VersaoDados;
  w.Ambiente = ws.Ambiente();
  dfe::TGeradorOpcoes& o = w.Gerador().Opcoes();
  o.FormatoAlerta = g.FormatoAlerta();
  o.RetirarAcentos = g.RetirarAcentos();
  o.RetirarEspacos = g.RetirarEspacos();
  o.IdentarXML = g.IdentarXML();
  w.TimeZoneConf = ws.TimeZoneConf();

  escritor_->GerarXml();

  SetXMLOriginal(w.Gerador().ArquivoFormatoXML());
  xmlAssinado_.clear();
  alertas_.clear();
  for (const std::string& a : w.Gerador().ListaDeAlertas()) alertas_ += a + kQuebra;
  return xmlOriginal_;
}

bool NotaFiscal::LerXML(const std::string& xml) {
  const TConfiguracoesNFSe& conf = Configuracoes();
  TNFSeR& r = *leitor_;
  r.Leitor().SetArquivo(xml);
  r.Provedor = conf.Geral().Provedor();
  r.ProvedorConf = conf.Geral().Provedor();
  r.PathIniCidades = conf.Geral().PathIniCidades();
  r.TabServicosExt = conf.Arquivos().TabServicosExt();
  r.VersaoXML = conf.Geral().ConfigXML().VersaoXML;
  r.Producao = conf.WebServices().Ambiente() == dfe::taHomologacao ? snNao : snSim;
  // A text no reader took would leave an empty note that prints as a blank form.
  if (!r.LerXml())
    throw ERUViNFSeException(
        "Nenhuma NFS-e ou RPS lida do XML: " +
        (r.Provedor == proNenhum ? std::string("nenhum provedor configurado para o município")
                                 : "o provedor " + ProvedorToStr(r.Provedor) + " não reconheceu NFS-e nem RPS no texto"));
  SetXMLOriginal(xml);
  return true;
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& nomeArquivo,
                                                    const std::string& pathArquivo) {
  std::string nome = nomeArquivo;
  if (nome.empty()) {
    const std::string id = NomeSeguro(Componente().GetNumID(nfse_.get()));
    if (id.empty()) throw ERUViNFSeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-rps.xml";
  }
  std::string pasta = pathArquivo;
  if (pasta.empty()) {
    TArquivosConfNFSe& a = Configuracoes().Arquivos();
    const rtl::TDateTime data = a.EmissaoPathNFSe() ? nfse_->DataEmissaoRps : rtl::Now();
    pasta = a.GetPathRPS(data, nfse_->Prestador.Cnpj, nfse_->Prestador.InscricaoEstadual);
  }
  return rtl::IncludeTrailingPathDelimiter(pasta) + nome;
}

bool NotaFiscal::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  nomeArqRps_ = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return Componente().Gravar(nomeArqRps_, CopiaGravada(xmlOriginal_), "", true);
}

bool NotaFiscal::GravarStream(rtl::TStream& stream) {
  if (xmlOriginal_.empty()) GerarXML();
  stream.SetSize(0);
  stream.SetPosition(0);
  stream.WriteString(xmlOriginal_);
  return true;
}

std::string NotaFiscal::TextoAssinaturaRPS() const {
  const TNFSe& n = *nfse_;
  std::string t;
  t += Zeros(rtl::Trim(n.Prestador.InscricaoMunicipal), 8);
  t += rtl::PadRight(n.IdentificacaoRps.Serie, 5, ' ');
  t += Zeros(rtl::Trim(n.IdentificacaoRps.Numero), 12);
  t += rtl::FormatDateTime("yyyymmdd", n.DataEmissao);
  t += TributacaoRPSToStr(n.TipoTributacaoRPS);
  t += n.Status == srNormal ? "N" : "C";
  t += IssRetidoLetra(n.Servico.Valores.IssRetido);
  t += Valor15(n.Servico.Valores.ValorServicos);
  t += Valor15(n.Servico.Valores.ValorDeducoes);
  t += Zeros(rtl::OnlyNumber(n.Servico.ItemListaServico), 5);
  const std::string tomador = rtl::OnlyNumber(n.Tomador.IdentificacaoTomador.CpfCnpj);
  t += IndicadorDocumento(tomador);
  t += Zeros(tomador, 14);
  const std::string intermediario = rtl::OnlyNumber(n.IntermediarioServico.CpfCnpj);
  const std::string indicador = IndicadorDocumento(intermediario);
  if (indicador != "3")
    t += indicador + Zeros(intermediario, 14) + IssRetidoLetra(n.IntermediarioServico.IssRetido);
  return t;
}

void NotaFiscal::GerarAssinaturaRPS() {
  nfse_->Assinatura = Componente().SSL().CalcHash(rtl::Utf8ToCp1252(TextoAssinaturaRPS()),
                                                 dfe::dgstSHA1, dfe::outBase64, true);
}

std::string NotaFiscal::CompactarTagsAssinatura(const std::string& xml) const {
  return CompactarAssinatura(xml, Configuracoes().Geral().ConfigRemover().TagTransform);
}

void NotaFiscal::Assinar(bool assina) {
  TConfiguracoesNFSe& conf = Configuracoes();
  const TGeralConfNFSe& g = conf.Geral();
  dfe::TDFeSSL& ssl = Componente().SSL();
  if (!ssl.NumeroSerie().empty() && conf.WebServices().Ambiente() == dfe::taProducao &&
      !ssl.AntesDeAssinar())
    ssl.ValidarCNPJCertificado(nfse_->Prestador.Cnpj);

  SetXMLOriginal(TNotasFiscais::ParaUTF8(GerarXML()));

  const TnfseProvedor p = g.Provedor();
  bool ok = false;
  const TVersaoNFSe versao = StrToVersaoNFSe(ok, g.ConfigXML().VersaoXML);
  const std::string& prefixo4 = g.ConfigGeral().Prefixo4;
  std::string infElemento =
      prefixo4 + (versao == ve110 || versao == ve200 ? "InfDeclaracaoPrestacaoServico" : "InfRps");
  std::string docElemento = "Rps";
  switch (p) {
    case ProTecnos: docElemento = "tcDeclaracaoPrestacaoServico"; break;
    case proSP:
    case proNotaBlu: docElemento = "RPS"; break;
    case proInfiscv11: docElemento = "infNFSe"; break;
    case proSMARAPD: docElemento = "tbnfd"; break;
    case proIPM: docElemento = "nfse"; break;
    case proGiap: docElemento = "nfe"; break;
    default: break;
  }
  switch (p) {
    case pro4R: infElemento = "Rps"; break;
    case proEgoverneISS: infElemento = prefixo4 + "NotaFiscal"; break;
    case proSP:
    case proCTA:
    case proNotaBlu: infElemento = "RPS"; break;
    case proSMARAPD: infElemento = "nfd"; break;
    case proIPM: infElemento = "nfse"; break;
    case proGiap: infElemento = "notaFiscal"; break;
    default: break;
  }
  const std::string idAttr = g.ConfigAssinar().URI ? g.ConfigGeral().Identificador : "ID";

  xmlAssinado_ = assina ? ssl.Assinar(xmlOriginal_, docElemento, infElemento, "", "", "", idAttr, "")
                        : xmlOriginal_;
  xmlAssinado_ = CompactarTagsAssinatura(xmlAssinado_);

  TArquivosConfNFSe& a = conf.Arquivos();
  if (a.Salvar() && !a.SalvarApenasNFSeProcessadas()) {
    if (!nomeArqRps_.empty()) {
      Componente().Gravar(nomeArqRps_, CopiaGravada(xmlAssinado_), "", true);
    } else {
      nomeArqRps_ = CalcularNomeArquivoCompleto("", "");
      Componente().Gravar(nomeArqRps_, CopiaGravada(assina ? xmlAssinado_ : xmlOriginal_), "",
                          true);
    }
  }
}

void NotaFiscal::Imprimir() {
  TRUViNFSeDANFSeClass* danfse = Componente().DANFSE();
  if (danfse == nullptr) throw ERUViNFSeException("Componente DANFSE não associado.");
  danfse->SetProvedor(leitor_->Provedor);
  danfse->ImprimirDANFSe(nfse_.get());
}

void NotaFiscal::ImprimirPDF() {
  TRUViNFSeDANFSeClass* danfse = Componente().DANFSE();
  if (danfse == nullptr) throw ERUViNFSeException("Componente DANFSE não associado.");
  danfse->SetProvedor(leitor_->Provedor);
  danfse->ImprimirDANFSePDF(nfse_.get());
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const rtl::TStringList* sMensagem, bool enviaPDF,
                             const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                             const rtl::TStringList* sReplyTo, bool manterPDFSalvo) {
  TRUViNFSe& c = Componente();
  if (c.MAIL() == nullptr) throw ERUViNFSeException("Componente ZORiDudi não associado");
  rtl::TStringList arquivos;
  if (anexos != nullptr) arquivos.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);
  std::string pdf;
  const auto apagarPDF = [&] {
    if (!manterPDFSalvo && !pdf.empty()) rtl::DeleteFile(pdf);
  };
  try {
    if (enviaPDF && c.DANFSE() != nullptr) {
      ImprimirPDF();
      pdf = c.DANFSE()->ArquivoPDF();
      arquivos.Add(pdf);
    }
    c.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &stream,
                  NomeSeguro(c.GetNumID(nfse_.get())) + "-nfse.xml", sReplyTo, nullptr);
  } catch (...) {
    apagarPDF();
    throw;
  }
  apagarPDF();
}

bool NotaFiscal::ValidarRegrasdeNegocios() {
  erroRegrasdeNegocios_.clear();
  return true;
}

// --- TNotasFiscais ------------------------------------------------------------------------

namespace {

TRUViNFSe& ExigirDono(TRUViNFSe* owner) {
  if (owner == nullptr) throw ERUViNFSeException("AOwner deve ser do tipo TRUViNFSe");
  return *owner;
}

}  // namespace

TNotasFiscais::TNotasFiscais(TRUViNFSe* owner) : owner_(ExigirDono(owner)) {}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFSe& TNotasFiscais::Configuracoes() const { return owner_.Configuracoes(); }

void TNotasFiscais::SetLayouts(TCriarEscritorNFSe escritor, TCriarLeitorNFSe leitor) {
  criarEscritor_ = std::move(escritor);
  criarLeitor_ = std::move(leitor);
}

NotaFiscal& TNotasFiscais::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *notas_[static_cast<std::size_t>(index)];
}

NotaFiscal& TNotasFiscais::Nova() { return *notas_.emplace_back(new NotaFiscal(*this)); }

NotaFiscal& TNotasFiscais::Add() { return Nova(); }

NotaFiscal& TNotasFiscais::Insert(int index) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  std::unique_ptr<NotaFiscal> nota(new NotaFiscal(*this));
  NotaFiscal& ref = *nota;
  notas_.insert(notas_.begin() + index, std::move(nota));
  return ref;
}

void TNotasFiscais::GerarNFSe() {
  for (auto& n : notas_) n->GerarXML();
}

void TNotasFiscais::Assinar(bool assina) {
  const TnfseProvedor p = Configuracoes().Geral().Provedor();
  for (auto& n : notas_) {
    if (p == proSP || p == proNotaBlu) n->GerarAssinaturaRPS();
    n->Assinar(assina);
  }
}

std::string TNotasFiscais::ParaUTF8(const std::string& xml) {
  if (DeclaraUTF8(xml)) return xml;
  return kDeclaracaoUTF8 + rtl::DecodeAnsiFallback(SemDeclaracao(xml));
}

std::string TNotasFiscais::Assinado(const std::string& xml, const std::string& docElemento,
                                    const std::string& infElemento,
                                    const std::string& signatureNode,
                                    const std::string& selectionNamespaces,
                                    const std::string& idSignature) {
  const TGeralConfNFSe& g = Configuracoes().Geral();
  const std::string idAttr = g.ConfigAssinar().URI ? g.ConfigGeral().Identificador : "ID";
  const std::string assinado = owner_.SSL().Assinar(xml, docElemento, infElemento, signatureNode,
                                                   selectionNamespaces, idSignature, idAttr, "");
  // The compaction depends on the configuration alone, so it needs no note of the list.
  return CompactarAssinatura(assinado, g.ConfigRemover().TagTransform);
}

std::string TNotasFiscais::AssinarLote(const std::string& xmlLote,
                                       const std::string& docElemento,
                                       const std::string& infElemento, bool assina,
                                       const std::string& signatureNode,
                                       const std::string& selectionNamespaces,
                                       const std::string& idSignature) {
  xmlLoteOriginal_ = ParaUTF8(xmlLote);
  if (!assina) return xmlLoteOriginal_;
  xmlLoteAssinado_ = Assinado(xmlLoteOriginal_, docElemento, infElemento, signatureNode,
                              selectionNamespaces, idSignature);
  return xmlLoteAssinado_;
}

std::string TNotasFiscais::AssinarXML(const std::string& xml, const std::string& docElemento,
                                      const std::string& infElemento, bool assina,
                                      const std::string& signatureNode,
                                      const std::string& selectionNamespaces,
                                      const std::string& idSignature) {
  if (xml.empty()) return "";
  const std::string texto = ParaUTF8(xml);
  if (!assina) return texto;
  return Assinado(texto, docElemento, infElemento, signatureNode, selectionNamespaces,
                  idSignature);
}

void TNotasFiscais::ValidarLote(const std::string& xmlLote, const std::string& nomeArqSchema) {
  std::string msgErro;
  if (owner_.SSL().Validar(xmlLote, nomeArqSchema, msgErro)) return;
  erroValidacao_ = "Falha na validação dos dados do lote: " + numeroLote_ + kQuebra + alertas_;
  erroValidacaoCompleto_ = erroValidacao_ + kQuebra + msgErro;
  throw ERUViNFSeException(Configuracoes().Geral().ExibirErroSchema() ? erroValidacaoCompleto_
                                                                      : erroValidacao_);
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  bool ok = true;
  for (auto& n : notas_) {
    if (!n->ValidarRegrasdeNegocios()) {
      erros += n->ErroRegrasdeNegocios() + kQuebra;
      ok = false;
    }
  }
  return ok;
}

void TNotasFiscais::Imprimir() {
  TRUViNFSeDANFSeClass* danfse = owner_.DANFSE();
  if (danfse == nullptr) throw ERUViNFSeException("Componente DANFSE não associado.");
  danfse->ImprimirDANFSe(nullptr);
}

void TNotasFiscais::ImprimirPDF() {
  TRUViNFSeDANFSeClass* danfse = owner_.DANFSE();
  if (danfse == nullptr) throw ERUViNFSeException("Componente DANFSE não associado.");
  danfse->ImprimirDANFSePDF(nullptr);
}

bool TNotasFiscais::LoadFromString(const std::string& xml, bool gerarNFSe) {
  const TGeralConfNFSe& g = Configuracoes().Geral();
  const TnfseProvedor p = g.Provedor();
  dfe::VerificarTamanhoXml(xml.size());
  std::string texto = TrocarNotasFiscais(TrocarNotasFiscais(xml, "&lt;", "<"), "&gt;", ">");
  if (p != proIssCuritiba) texto = RetirarPrefixos(texto, p);

  static constexpr const char* kFimNFSe[] = {
      "</CompNfse>", "</ComplNfse>", "</NFS-e>",     "</Nfse>",    "</nfse>",
      "</Nota>",     "</NFe>",       "</tbnfd>",     "</nfs>",     "</nfeRpsNotaFiscal>",
      "</notasFiscais>", "</notaFiscal>", "</NOTA>"};
  const bool juntaCancelamento = p == proSimplISS || p == proFISSLex || p == ProTecnos;

  std::string fim = PrimeiraPresente(texto, kFimNFSe);
  if (!fim.empty()) {
    while (!fim.empty()) {
      const std::size_t corte = texto.find(fim) + fim.size();
      std::string peca = texto.substr(0, corte);
      texto = rtl::Trim(texto.substr(corte));
      if (juntaCancelamento) {
        std::string cancelamento = "</NfseCancelamento>";
        if (texto.find(cancelamento) == std::string::npos) cancelamento = "</CancelamentoNfse>";
        const std::size_t c = texto.find(cancelamento);
        if (c != std::string::npos) {
          peca += texto.substr(0, c + cancelamento.size());
          texto = rtl::Trim(texto.substr(c + cancelamento.size()));
        }
      }
      AdicionarLendo(peca, false);
      fim = PrimeiraPresente(texto, kFimNFSe);
    }
    return Count() > 0;
  }

  bool ok = false;
  const bool segundaRps = StrToVersaoNFSe(ok, g.ConfigXML().VersaoXML) == ve200 || p == proAgili;
  // Where the next RPS piece ends (just after its end tag), npos when none is left.
  const auto fimRps = [&](const std::string& t) -> std::size_t {
    if (segundaRps) return DepoisDaOcorrencia(t, "</Rps>", 2);
    static constexpr const char* kFimRps[] = {"</Rps>", "</RPS>", "</rps>"};
    std::string tag;
    if (p == proGoverna && t.find("</LoteRps>") != std::string::npos) tag = "</LoteRps>";
    if (tag.empty()) tag = PrimeiraPresente(t, kFimRps);
    return tag.empty() ? std::string::npos : DepoisDaOcorrencia(t, tag, 1);
  };
  for (std::size_t corte = fimRps(texto); corte != std::string::npos; corte = fimRps(texto)) {
    const std::string peca = texto.substr(0, corte);
    texto = rtl::Trim(texto.substr(corte));
    AdicionarLendo(peca, gerarNFSe);
  }
  return Count() > 0;
}

NotaFiscal& TNotasFiscais::AdicionarLendo(const std::string& peca, bool gerarNFSe) {
  NotaFiscal& nota = Add();
  try {
    nota.LerXML(peca);
    if (gerarNFSe) nota.GerarXML();
  } catch (...) {
    // A half-read note would pass for a loaded one.
    notas_.pop_back();
    throw;
  }
  return nota;
}

bool TNotasFiscais::LoadFromFile(const std::string& caminhoArquivo, bool gerarNFSe) {
  const std::string bytes = rtl::ReadFileBytes(caminhoArquivo);
  dfe::VerificarTamanhoXml(bytes.size());
  const std::string texto = rtl::DecodeAnsiFallback(bytes);
  const int antes = Count();
  const bool ok = LoadFromString(texto, gerarNFSe);
  if (ok) {
    const bool rps = caminhoArquivo.find("-rps.xml") != std::string::npos;
    for (int i = antes; i < Count(); ++i) {
      if (rps)
        Items(i).SetNomeArqRps(caminhoArquivo);
      else
        Items(i).SetNomeArq(caminhoArquivo);
    }
  }
  return ok;
}

bool TNotasFiscais::LoadFromStream(rtl::TStream& stream, bool gerarNFSe) {
  stream.SetPosition(0);
  dfe::VerificarTamanhoXml(static_cast<std::size_t>(stream.Size()));
  return LoadFromString(rtl::DecodeAnsiFallback(stream.ReadAll()), gerarNFSe);
}

bool TNotasFiscais::GravarXML(const std::string& pathNomeArquivo) {
  const std::string nome = rtl::ExtractFileName(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(pathNomeArquivo);
  bool ok = true;
  for (std::size_t i = 0; i < notas_.size() && ok; ++i) ok = notas_[i]->GravarXML(nome, pasta);
  return ok;
}

}  // namespace nfse_legacy
