#include "fiscal/nfse/nfsex_notas_fiscais.h"

#include <algorithm>
#include <string_view>

#include "fiscal/core/lib_xml2_ext.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_danfse_class.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kDeclaracaoUTF8NotasFiscais = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr std::string_view kBOM = "\xEF\xBB\xBF";

TRUViNFSeX& ExigirNFSeX(dfe::TRUViDFe* owner) {
  auto* componente = dynamic_cast<TRUViNFSeX*>(owner);
  if (componente == nullptr) throw ERUViNFSeException("AOwner deve ser do tipo TRUViNFSeX");
  return *componente;
}

IRUViNFSeXProvider& ExigirProvider(const TRUViNFSeX& componente) {
  if (componente.Provider() == nullptr) throw ERUViNFSeException(kNenhumProvedorSelecionado);
  return *componente.Provider();
}

TRUViNFSeXDANFSeClass& ExigirDANFSE(const TRUViNFSeX& componente) {
  if (componente.DANFSE() == nullptr)
    throw ERUViNFSeException("Componente DANFSE não associado.");
  return *componente.DANFSE();
}

// Within its first 50 characters the text names "encoding" with "utf-8" after it.
bool DeclaraUTF8(const std::string& xml) {
  const std::string inicio = rtl::LowerCase(xml.substr(0, 50));
  const std::size_t p = inicio.find("encoding");
  return p != std::string::npos && inicio.find("utf-8", p) != std::string::npos;
}

std::string SemBOM(const std::string& texto) {
  return std::string_view(texto).starts_with(kBOM) ? texto.substr(kBOM.size()) : texto;
}

// Outside text as this system keeps it: UTF-8 unchanged, anything else read as Windows-1252.
std::string TextoRecebido(const std::string& bytes) { return rtl::DecodeAnsiFallback(SemBOM(bytes)); }

std::string LerStream(rtl::TStream& stream) {
  stream.SetPosition(0);
  return stream.ReadAll();
}

std::string LerArquivo(const std::string& caminho) {
  if (!rtl::FileExists(caminho))
    throw rtl::EFOpenError("Arquivo: " + caminho + " não encontrado.");
  return rtl::ReadFileBytes(caminho);
}

// The note elements of a batch, in order of priority; a note's closing form is the same name
// with "</" (the "<nfdok " form carries attributes).
constexpr std::string_view kAberturas[] = {
    "<CompNfse>", "<ComplNfse>", "<NFS-e>", "<Nfse>", "<nfse>", "<Nota>", "<NFe>", "<nfdok ",
    "<nfs>", "<nfeRpsNotaFiscal>", "<notasFiscais>", "<notaFiscal>", "<NOTA>", "<NOTA_FISCAL>",
    "<tcCompNfse>", "<notafiscal>", "<NFSE>"};
constexpr std::string_view kFechamentos[] = {
    "</CompNfse>", "</ComplNfse>", "</NFS-e>", "</Nfse>", "</nfse>", "</Nota>", "</NFe>",
    "</nfdok>", "</nfs>", "</nfeRpsNotaFiscal>", "</notasFiscais>", "</notaFiscal>", "</NOTA>",
    "</NOTA_FISCAL>", "</tcCompNfse>", "</notafiscal>", "</NFSE>"};
static_assert(std::size(kAberturas) == std::size(kFechamentos));

// The batch text without schema namespace declarations, standard prefixes, line breaks and
// blanks between tags.
std::string NormalizarLote(const std::string& xml) {
  std::string texto = SemBOM(xml);
  texto = rtl::StringReplace(texto, " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                             "", rtl::rfReplaceAll);
  texto = rtl::StringReplace(texto, " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"", "",
                             rtl::rfReplaceAll);
  texto = dfe::RemoverPrefixosPadrao(texto);
  return dfe::RemoverEspacosEntreTags(texto);
}

}  // namespace

// ---- TNotaFiscal -------------------------------------------------------------------------------

TNotaFiscal::TNotaFiscal(dfe::TRUViDFe* owner) : owner_(ExigirNFSeX(owner)) {}

std::string TNotaFiscal::XmlNfse() const {
  if (xmlNfse_.empty() || DeclaraUTF8(xmlNfse_)) return xmlNfse_;
  return kDeclaracaoUTF8NotasFiscais + xmlNfse_;
}

void TNotaFiscal::SetXmlNfse(const std::string& valor) {
  LerXML(valor);
  xmlNfse_ = valor;
}

std::string TNotaFiscal::GerarXML() {
  IRUViNFSeXProvider& provider = ExigirProvider(owner_);
  alertas_.clear();
  provider.GerarXml(nfse_, XmlRps, alertas_);
  return XmlRps;
}

bool TNotaFiscal::LerXML(const std::string& aXML) {
  IRUViNFSeXProvider& provider = ExigirProvider(owner_);
  TtpXML tipo = txmlRPS;
  std::string tratado;
  const bool lido = provider.LerXML(aXML, nfse_, tipo, tratado);
  switch (tipo) {
    case txmlNFSe: xmlNfse_ = tratado; break;
    case txmlEspelho: XmlEspelho = tratado; break;
    default: XmlRps = tratado; break;
  }
  return lido;
}

bool TNotaFiscal::LerArqIni(const std::string& aIniString) {
  return ExigirProvider(owner_).LerIni(aIniString, nfse_);
}

std::string TNotaFiscal::GerarNFSeIni() { return ExigirProvider(owner_).GerarIni(nfse_); }

bool TNotaFiscal::GravarXML(const std::string& nomeArquivo, const std::string& pathArquivo,
                            TtpXML aTipo) {
  if (XmlRps.empty()) GerarXML();
  const bool utf8 = XmlRps.find('<') != std::string::npos && XmlRps.find('>') != std::string::npos;
  if (aTipo == txmlNFSe) {
    if (nomeArquivo.empty())
      NomeArq = owner_.GetNumID(&nfse_) + "-nfse.xml";
    else
      NomeArq = rtl::ExtractFileExt(nomeArquivo).empty() ? nomeArquivo + ".xml" : nomeArquivo;
    return owner_.Gravar(NomeArq, XmlNfse(), pathArquivo, utf8);
  }
  NomeArqRps = CalcularNomeArquivoCompleto(nomeArquivo, pathArquivo);
  return owner_.Gravar(NomeArqRps, XmlRps, "", utf8);
}

bool TNotaFiscal::GravarStream(rtl::TStream& aStream) {
  if (XmlRps.empty()) GerarXML();
  if (xmlNfse_.empty()) xmlNfse_ = XmlRps;
  aStream.SetSize(0);
  aStream.SetPosition(0);
  aStream.WriteString(XmlNfse());
  return true;
}

std::string TNotaFiscal::CalcularNomeArquivoCompleto(std::string nomeArquivo,
                                                     std::string pathArquivo) {
  if (nomeArquivo.empty()) {
    const std::string id = owner_.GetNumID(&nfse_);
    if (id.empty()) throw ERUViNFSeException("ID Inválido. Impossível Salvar XML");
    nomeArquivo = id + "-rps.xml";
  }
  if (pathArquivo.empty()) {
    TArquivosConfNFSe& arquivos = owner_.Configuracoes().Arquivos();
    const rtl::TDateTime data = arquivos.EmissaoPathNFSe() ? nfse_.DataEmissaoRps : rtl::Now();
    const TIdentificacao& prestador = nfse_.Prestador.IdentificacaoPrestador;
    pathArquivo = arquivos.GetPathRPS(data, prestador.CpfCnpj, prestador.InscricaoEstadual);
  }
  return rtl::IncludeTrailingPathDelimiter(pathArquivo) + nomeArquivo;
}

void TNotaFiscal::Imprimir() {
  TRUViNFSeXDANFSeClass& danfse = ExigirDANFSE(owner_);
  const TConfiguracoesNFSe& conf = owner_.Configuracoes();
  danfse.SetProvedor(conf.Geral().Provedor());
  danfse.SetProducao(conf.WebServices().AmbienteCodigo() == 1 ? snSim : snNao);
  danfse.ImprimirDANFSe(&nfse_);
}

void TNotaFiscal::ImprimirPDF() {
  TRUViNFSeXDANFSeClass& danfse = ExigirDANFSE(owner_);
  const TConfiguracoesNFSe& conf = owner_.Configuracoes();
  danfse.SetProvedor(conf.Geral().Provedor());
  danfse.SetProducao(conf.WebServices().AmbienteCodigo() == 1 ? snSim : snNao);
  danfse.ImprimirDANFSePDF(&nfse_);
}

void TNotaFiscal::ImprimirPDF(rtl::TStream& aStream) {
  TRUViNFSeXDANFSeClass& danfse = ExigirDANFSE(owner_);
  danfse.SetProvedor(owner_.Configuracoes().Geral().Provedor());
  aStream.SetSize(0);
  aStream.SetPosition(0);
  danfse.ImprimirDANFSePDF(aStream, &nfse_);
}

void TNotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                              const rtl::TStringList* sMensagem, bool enviaPDF,
                              const rtl::TStringList* sCC, const rtl::TStringList* anexos,
                              const rtl::TStringList* sReplyTo, bool manterPDFSalvo,
                              const rtl::TStringList* sBCC) {
  if (owner_.MAIL() == nullptr) throw ERUViNFSeException("Componente ZORiDudi não associado");
  rtl::TStringList arquivos;
  if (anexos) arquivos.Assign(*anexos);
  rtl::TMemoryStream stream;
  GravarStream(stream);

  std::string pdf;
  // The PDF made for the mail goes away afterwards, however the sending ends.
  struct TApagarPDF {
    const std::string& arquivo;
    bool manter;
    ~TApagarPDF() {
      if (!manter && !arquivo.empty()) rtl::DeleteFile(arquivo);
    }
  } apagar{pdf, manterPDFSalvo};
  if (enviaPDF && owner_.DANFSE()) {
    TRUViNFSeXDANFSeClass& danfse = *owner_.DANFSE();
    danfse.ImprimirDANFSePDF(&nfse_);
    pdf = danfse.ArquivoPDF();
    arquivos.Add(pdf);
  }
  owner_.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &arquivos, &stream,
                     owner_.GetNumID(&nfse_) + "-nfse.xml", sReplyTo, sBCC);
}

// ---- TNotasFiscais -----------------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(dfe::TRUViDFe* owner) : owner_(ExigirNFSeX(owner)) {}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFSe& TNotasFiscais::Configuracoes() const { return owner_.Configuracoes(); }

TNotaFiscal& TNotasFiscais::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<std::size_t>(index)];
}

void TNotasFiscais::SetItem(int index, std::unique_ptr<TNotaFiscal> nota) {
  Items(index);
  itens_[static_cast<std::size_t>(index)] = std::move(nota);
  ordenadaPor_ = TChave::Nenhuma;
}

TNotaFiscal& TNotasFiscais::New() {
  itens_.push_back(std::make_unique<TNotaFiscal>(&owner_));
  ordenadaPor_ = TChave::Nenhuma;
  return *itens_.back();
}

int TNotasFiscais::Add(std::unique_ptr<TNotaFiscal> nota) {
  itens_.push_back(std::move(nota));
  ordenadaPor_ = TChave::Nenhuma;
  return Count() - 1;
}

void TNotasFiscais::Insert(int index, std::unique_ptr<TNotaFiscal> nota) {
  if (index < 0 || index > Count()) throw rtl::EArgumentOutOfRangeException();
  itens_.insert(itens_.begin() + index, std::move(nota));
  ordenadaPor_ = TChave::Nenhuma;
}

void TNotasFiscais::Delete(int index) {
  Items(index);
  itens_.erase(itens_.begin() + index);
}

void TNotasFiscais::Clear() {
  itens_.clear();
  ordenadaPor_ = TChave::Nenhuma;
}

void TNotasFiscais::GerarNFSe() {
  for (const auto& nota : itens_) nota->GerarXML();
}

std::string TNotasFiscais::GerarIni() { return itens_.empty() ? "" : itens_.front()->GerarNFSeIni(); }

void TNotasFiscais::Imprimir() { ExigirDANFSE(owner_).ImprimirDANFSe(nullptr); }
void TNotasFiscais::ImprimirPDF() { ExigirDANFSE(owner_).ImprimirDANFSePDF(nullptr); }
void TNotasFiscais::ImprimirPDF(rtl::TStream& aStream) {
  ExigirDANFSE(owner_).ImprimirDANFSePDF(aStream, nullptr);
}

// ---- Searches ----------------------------------------------------------------------------------

namespace {

struct TChaveNota {
  int64_t numero = 0;
  std::string texto;
  bool operator<(const TChaveNota& o) const {
    return numero != o.numero ? numero < o.numero : texto < o.texto;
  }
  bool operator==(const TChaveNota&) const = default;
};

}  // namespace

TNotaFiscal* TNotasFiscais::FindByRps(const std::string& aNumRPS) {
  TNotaFiscal procurada(&owner_);
  procurada.NFSe().IdentificacaoRps.Numero = aNumRPS;
  return Procurar(TChave::Rps, procurada);
}

TNotaFiscal* TNotasFiscais::FindByNFSe(const std::string& aNumNFSe) {
  TNotaFiscal procurada(&owner_);
  procurada.NFSe().Numero = aNumNFSe;
  return Procurar(TChave::NFSe, procurada);
}

TNotaFiscal* TNotasFiscais::FindByCnpjCpfSerieRps(const std::string& cnpjCpf,
                                                  const std::string& serie,
                                                  const std::string& aNumRPS) {
  TNotaFiscal procurada(&owner_);
  procurada.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = cnpjCpf;
  procurada.NFSe().IdentificacaoRps.Serie = serie;
  procurada.NFSe().IdentificacaoRps.Numero = aNumRPS;
  return Procurar(TChave::CnpjCpfSerieRps, procurada);
}

TNotaFiscal* TNotasFiscais::Procurar(TChave chave, const TNotaFiscal& procurada) {
  if (itens_.empty()) return nullptr;
  const auto chaveDe = [chave](const TNotaFiscal& nota) {
    const TNFSe& n = nota.NFSe();
    switch (chave) {
      case TChave::Rps: return TChaveNota{rtl::StrToIntDef(n.IdentificacaoRps.Numero, 0), {}};
      case TChave::NFSe: return TChaveNota{rtl::StrToInt64Def(n.Numero, 0), {}};
      default:
        // Each part zero-filled to its width and cut to it when longer.
        return TChaveNota{0, rtl::PadLeft(n.Prestador.IdentificacaoPrestador.CpfCnpj, 14, '0') +
                                 rtl::PadLeft(n.IdentificacaoRps.Serie, 5, '0') +
                                 rtl::PadLeft(n.IdentificacaoRps.Numero, 15, '0')};
    }
  };
  const auto menor = [&](const std::unique_ptr<TNotaFiscal>& a,
                         const std::unique_ptr<TNotaFiscal>& b) {
    return chaveDe(*a) < chaveDe(*b);
  };
  if (ordenadaPor_ != chave) {
    std::sort(itens_.begin(), itens_.end(), menor);
    ordenadaPor_ = chave;
  }
  // The first of equal entries.
  const TChaveNota alvo = chaveDe(procurada);
  const auto it = std::lower_bound(
      itens_.begin(), itens_.end(), alvo,
      [&](const std::unique_ptr<TNotaFiscal>& nota, const TChaveNota& k) { return chaveDe(*nota) < k; });
  return it != itens_.end() && chaveDe(**it) == alvo ? it->get() : nullptr;
}

// ---- Loading -----------------------------------------------------------------------------------

bool TNotasFiscais::LoadFromString(const std::string& aXMLString, bool aGerarNFSe) {
  dfe::VerificarTamanhoXml(aXMLString.size());
  const std::string xml = TextoRecebido(aXMLString);
  TNotaFiscal& nota = New();
  // A note that does not read stays in the list, as the providers expect.
  nota.LerXML(xml);
  if (aGerarNFSe) nota.GerarXML();
  return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(rtl::TStream& aStream, bool aGerarNFSe) {
  return LoadFromString(LerStream(aStream), aGerarNFSe);
}

bool TNotasFiscais::LoadFromFile(const std::string& caminhoArquivo, bool aGerarNFSe) {
  const std::string texto = LerArquivo(caminhoArquivo);
  const int antes = Count();
  if (!LoadFromString(texto, aGerarNFSe)) return false;
  const bool rps = caminhoArquivo.find("-rps.xml") != std::string::npos;
  for (int i = antes; i < Count(); ++i) {
    if (rps)
      Items(i).NomeArqRps = caminhoArquivo;
    else
      Items(i).NomeArq = caminhoArquivo;
  }
  return true;
}

bool TNotasFiscais::LoadFromIni(const std::string& aIniString) {
  New().LerArqIni(aIniString);
  return Count() > 0;
}

bool TNotasFiscais::LoadFromLoteNfse(const std::string& caminhoArquivo) {
  const std::string texto = LerArquivo(caminhoArquivo);
  const int antes = Count();
  const bool carregou = LoadFromString(texto, true);
  const bool rps = caminhoArquivo.find("-rps.xml") != std::string::npos;
  for (int i = antes; i < Count(); ++i) {
    TNotaFiscal& nota = Items(i);
    if (rps)
      nota.NomeArqRps = caminhoArquivo;
    else
      nota.NomeArq = owner_.GetNumID(&nota.NFSe()) + "-nfse.xml";
  }
  return carregou;
}

bool TNotasFiscais::LoadFromLoteNfseStream(rtl::TStream& aStream) {
  return LoadFromLoteNfseString(LerStream(aStream));
}

bool TNotasFiscais::LoadFromLoteNfseString(const std::string& aXMLString) {
  dfe::VerificarTamanhoXml(aXMLString.size());
  const std::string texto = NormalizarLote(aXMLString);

  std::size_t inicio = 0;
  for (std::string_view abertura : kAberturas) {
    const std::size_t p = texto.find(abertura);
    if (p != std::string::npos) {
      inicio = p;
      break;
    }
  }

  // The next occurrence of each closing form from the current start; a form absent once is
  // absent for the rest of the text, so each one is searched at most once per position.
  constexpr std::size_t kFormas = std::size(kFechamentos);
  std::size_t proxima[kFormas];
  std::fill(std::begin(proxima), std::end(proxima), std::size_t{0});
  bool ausente[kFormas] = {};

  bool resultado = false;
  std::size_t fimTexto = texto.size();
  while (fimTexto > inicio && static_cast<unsigned char>(texto[fimTexto - 1]) <= ' ') --fimTexto;
  while (inicio < fimTexto) {
    // The first closing form of the list (not the nearest one) that occurs in the rest.
    std::size_t posicao = std::string::npos, tamanho = 0;
    for (std::size_t f = 0; f < kFormas && posicao == std::string::npos; ++f) {
      if (ausente[f]) continue;
      if (proxima[f] < inicio || proxima[f] == 0) proxima[f] = texto.find(kFechamentos[f], inicio);
      if (proxima[f] == std::string::npos || proxima[f] + kFechamentos[f].size() > fimTexto) {
        ausente[f] = true;
        continue;
      }
      posicao = proxima[f];
      tamanho = kFechamentos[f].size();
    }
    // A closing form at the very start ends the split, as a piece would be empty.
    if (posicao == std::string::npos || posicao == inicio) break;
    const std::size_t fim = posicao + tamanho;
    resultado = LoadFromString(texto.substr(inicio, fim - inicio), false);
    inicio = fim;
    while (inicio < fimTexto && static_cast<unsigned char>(texto[inicio]) <= ' ') ++inicio;
  }
  return resultado;
}

// ---- Saving ------------------------------------------------------------------------------------

bool TNotasFiscais::GravarXML(const std::string& pathNomeArquivo) {
  const std::string nome = rtl::ExtractFileName(pathNomeArquivo);
  const std::string pasta = rtl::ExtractFilePath(pathNomeArquivo);
  bool ok = true;
  for (std::size_t i = 0; i < itens_.size() && ok; ++i)
    ok = itens_[i]->GravarXML(nome, pasta, txmlNFSe);
  return ok;
}

}  // namespace nfse
