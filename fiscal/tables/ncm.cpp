#include "fiscal/tables/ncm.h"

#include <algorithm>

#include "platform/rtl/compression.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace tables {

namespace {

// The description key: upper case with its accented letters, in the 8-bit code page, so
// that bytes compare as the code page orders them.
std::string ChaveDescricao(const std::string& descricao) {
  return rtl::Utf8ToCp1252(rtl::AnsiUpperCase(descricao));
}

bool MenorEmBytes(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

// A date of the document: a text of more than ten characters is cut to its digits, and
// eight digits are read as ddmmyyyy; then dd/mm/yyyy with "/", "-" or "." between the
// parts. Blank, "0" or not a date: 0.
rtl::TDateTime LerData(const std::string& bruto) {
  std::string t = rtl::Trim(bruto);
  if (rtl::UTF8Length(t) > 10) {
    const std::string d = rtl::OnlyNumber(t);
    t = d.size() == 8 ? d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4) : d;
  }
  if (t.empty() || t == "0") return 0;
  std::replace(t.begin(), t.end(), '-', '/');
  std::replace(t.begin(), t.end(), '.', '/');
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Brazil();
  rtl::TDateTime d = 0;
  return rtl::TryStrToDate(t, d, fs) ? d : 0;
}

// Markup tags out (each ">" with the nearest "<" before it), then the blanks, double
// quotes, dashes and dots that lead the text.
std::string LimparDescricao(const std::string& descricao) {
  std::string r;
  std::vector<size_t> aberturas;
  for (char c : descricao) {
    if (c == '<') {
      aberturas.push_back(r.size());
      r += c;
    } else if (c == '>' && !aberturas.empty()) {
      r.erase(aberturas.back());
      aberturas.pop_back();
    } else {
      r += c;
    }
  }
  const size_t inicio = r.find_first_not_of(" \"-.");
  return inicio == std::string::npos ? "" : r.substr(inicio);
}

bool AssinaturaCompactada(const std::string& b) {
  if (b.size() < 2) return false;
  const auto b0 = static_cast<unsigned char>(b[0]);
  const auto b1 = static_cast<unsigned char>(b[1]);
  if (b0 == 0x1F && b1 == 0x8B) return true;                    // gzip
  if (b.rfind("PK\x03\x04", 0) == 0) return true;                 // zip
  return (b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0;          // zlib
}

// The text as a JSON object; ERUViNcmException "Arquivo Json invalido" (and the parser's
// reason on a second line) when it is not one.
rtl::TJson Analisar(const std::string& texto) {
  rtl::TJson documento;
  try {
    documento = rtl::TJson::Parse(texto);
  } catch (const rtl::EJsonError& e) {
    throw ERUViNcmException("Arquivo Json invalido\n" + e.Message);
  }
  if (!documento.IsObject()) throw ERUViNcmException("Arquivo Json invalido");
  return documento;
}

}  // namespace

// --- TRUViNCMsList ------------------------------------------------------------------------

TRUViNCMsList::TRUViNCMsList() = default;
TRUViNCMsList::~TRUViNCMsList() = default;

void TRUViNCMsList::Clear() {
  itens_.clear();
  ordem_ = oNenhuma;
}

int TRUViNCMsList::Add(std::unique_ptr<TRUViNCM> obj) {
  itens_.push_back(std::move(obj));
  ordem_ = oNenhuma;
  return Count() - 1;
}

TRUViNCM& TRUViNCMsList::New() {
  Add(std::make_unique<TRUViNCM>());
  return *itens_.back();
}

int TRUViNCMsList::Copy(const TRUViNCM& obj) { return Add(std::make_unique<TRUViNCM>(obj)); }

TRUViNCM& TRUViNCMsList::Objects(int index) {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<size_t>(index)];
}

const TRUViNCM& TRUViNCMsList::Objects(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *itens_[static_cast<size_t>(index)];
}

void TRUViNCMsList::SetObject(int index, std::unique_ptr<TRUViNCM> obj) {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  itens_[static_cast<size_t>(index)] = std::move(obj);
  ordem_ = oNenhuma;
}

void TRUViNCMsList::Ordenar(TOrdem ordem) const {
  if (ordem_ == ordem) return;
  if (ordem == oCodigo) {
    std::sort(itens_.begin(), itens_.end(), [](const auto& a, const auto& b) {
      return MenorEmBytes(a->CodigoNcm, b->CodigoNcm);
    });
  } else {
    // Keys computed once: the list holds the whole nomenclature.
    std::vector<std::pair<std::string, std::unique_ptr<TRUViNCM>>> chaves;
    chaves.reserve(itens_.size());
    for (auto& item : itens_) chaves.emplace_back(ChaveDescricao(item->DescricaoNcm), std::move(item));
    std::sort(chaves.begin(), chaves.end(),
              [](const auto& a, const auto& b) { return MenorEmBytes(a.first, b.first); });
    for (size_t i = 0; i < chaves.size(); ++i) itens_[i] = std::move(chaves[i].second);
  }
  ordem_ = ordem;
}

void TRUViNCMsList::SortByCodigo() { Ordenar(oCodigo); }
void TRUViNCMsList::SortByDescricao() { Ordenar(oDescricao); }

int TRUViNCMsList::Find(const std::string& aCodigoNCM, bool Exact) const {
  if (itens_.empty() || aCodigoNCM.empty()) return -1;
  Ordenar(oCodigo);
  const auto it = std::lower_bound(itens_.begin(), itens_.end(), aCodigoNCM,
                                   [](const auto& item, const std::string& codigo) {
                                     return MenorEmBytes(item->CodigoNcm, codigo);
                                   });
  const int posicao = static_cast<int>(it - itens_.begin());
  if (!Exact) return posicao;
  return it != itens_.end() && (*it)->CodigoNcm == aCodigoNCM ? posicao : -1;
}

int TRUViNCMsList::FindDesc(const std::string& aDescricaoNCM, bool Exact) const {
  if (itens_.empty() || aDescricaoNCM.empty()) return -1;
  Ordenar(oDescricao);
  const std::string chave = ChaveDescricao(aDescricaoNCM);
  const auto it = std::lower_bound(itens_.begin(), itens_.end(), chave,
                                   [](const auto& item, const std::string& c) {
                                     return MenorEmBytes(ChaveDescricao(item->DescricaoNcm), c);
                                   });
  const int posicao = static_cast<int>(it - itens_.begin());
  if (!Exact) return posicao;
  return it != itens_.end() && ChaveDescricao((*it)->DescricaoNcm) == chave ? posicao : -1;
}

void TRUViNCMsList::SaveToStringList(rtl::TStringList* aStrings, char aSeparator,
                                     char aQuoteChar) const {
  if (aStrings == nullptr) return;
  aStrings->Clear();
  const std::string sep(1, aSeparator);
  for (const auto& n : itens_) {
    std::string descricao = n->DescricaoNcm;
    if (aQuoteChar != ' ') {
      const std::string aspa(1, aQuoteChar);
      descricao = aspa + rtl::StringReplace(descricao, aspa, aspa + aspa, rtl::rfReplaceAll) + aspa;
    }
    aStrings->Add(n->CodigoNcm + sep + descricao + sep +
                  rtl::FormatDateTime("dd/mm/yyyy", rtl::DateOf(n->DataInicio)) + sep +
                  rtl::FormatDateTime("dd/mm/yyyy", rtl::DateOf(n->DataFim)) + sep + n->TipoAto +
                  sep + n->NumeroAto + sep + rtl::IntToStr(n->AnoAto));
  }
}

void TRUViNCMsList::SaveToFile(const std::string& AFileName, char aSeparator) const {
  if (AFileName.empty()) throw ERUViNcmException("Nome do arquivo nao informado");
  rtl::TStringList linhas;
  SaveToStringList(&linhas, aSeparator,
                   rtl::SameText(rtl::ExtractFileExt(AFileName), ".csv") ? '"' : ' ');
  rtl::WriteFileBytes(AFileName, rtl::Utf8ToCp1252(linhas.Text()));
}

// --- TRUViNCMs ----------------------------------------------------------------------------

TRUViNCMs::TRUViNCMs() { SetRespIsUTF8(true); }
TRUViNCMs::~TRUViNCMs() = default;

std::string TRUViNCMs::CacheArquivo() {
  if (!cacheArquivo_.empty() && rtl::ExtractFilePath(cacheArquivo_).empty() &&
      cacheArquivo_.find('\\') == std::string::npos)
    cacheArquivo_ = rtl::ProgramPath() + cacheArquivo_;
  return cacheArquivo_;
}

void TRUViNCMs::Clear() {
  ncms_.Clear();
  ncmsFiltrados_.Clear();
  ultimaAtualizacao_ = 0;
}

void TRUViNCMs::Buscou() const {
  if (onBuscaEfetuada_) onBuscaEfetuada_();
}

bool TRUViNCMs::LerCache(rtl::TJson& documento) {
  Clear();
  const std::string nome = CacheArquivo();
  if (nome.empty() || !rtl::FileExists(nome)) return false;
  try {
    try {
      documento = Analisar(rtl::DecodeAnsiFallback(rtl::ReadFileBytes(nome)));
    } catch (const ERUViNcmException&) {
      // Kept for a look, out of the way of the next download.
      const std::string errado = rtl::ChangeFileExt(nome, ".err");
      rtl::DeleteFile(errado);
      if (!rtl::RenameFile(nome, errado)) rtl::DeleteFile(nome);
      return false;
    }
    const rtl::TDateTime gravado = LerData(documento.GetString("DataCache"));
    if (cacheDiasValidade_ > 0 && rtl::DaysBetween(rtl::Now(), gravado) > cacheDiasValidade_) {
      rtl::DeleteFile(nome);
      return false;
    }
    return true;
  } catch (const rtl::EInOutError&) {
    rtl::DeleteFile(nome);
    return false;
  }
}

void TRUViNCMs::GravarCache(rtl::TJson& documento) {
  const std::string nome = CacheArquivo();
  if (nome.empty()) return;
  documento.Set("DataCache", rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
  const std::string pasta = rtl::ExtractFilePath(nome);
  if (!pasta.empty()) rtl::ForceDirectories(pasta);
  rtl::WriteFileBytes(nome, documento.Dump());
}

void TRUViNCMs::Preencher(const rtl::TJson& documento) {
  ncms_.Clear();
  ultimaAtualizacao_ = LerData(documento.GetString("Data_Ultima_Atualizacao_NCM"));
  const rtl::TJson lista = documento["Nomenclaturas"];
  for (int i = 0; i < lista.Count(); ++i) {
    const rtl::TJson e = lista[static_cast<size_t>(i)];
    TRUViNCM& n = ncms_.New();
    n.CodigoNcm = rtl::OnlyNumber(e.GetString("Codigo"));
    n.DescricaoNcm = LimparDescricao(e.GetString("Descricao"));
    n.DataInicio = LerData(e.GetString("Data_Inicio"));
    n.DataFim = LerData(e.GetString("Data_Fim"));
    n.TipoAto = e.GetString("Tipo_Ato_Ini");
    n.NumeroAto = e.GetString("Numero_Ato_Ini");
    n.AnoAto = e.GetInteger("Ano_Ato_Ini");
    if (n.TipoAto.empty() && n.NumeroAto.empty() && n.AnoAto == 0) {
      n.TipoAto = e.GetString("Tipo_Ato");
      n.NumeroAto = e.GetString("Numero_Ato");
      n.AnoAto = e.GetInteger("Ano_Ato");
    }
  }
}

void TRUViNCMs::Carregar() {
  if (ncms_.Count() > 0) return;
  std::string texto;
  if (onGetJson_) onGetJson_(texto);
  if (!texto.empty()) {
    // The host's text is its own: neither cached nor aged.
    Preencher(Analisar(texto));
    return;
  }
  rtl::TJson documento;
  if (LerCache(documento)) {
    Preencher(documento);
    return;
  }
  if (urlConsulta_.empty()) return;
  HeadersRequisicao().clear();
  HeadersRequisicao().emplace_back("Accept-Encoding", "deflate, gzip");
  HTTPGet(urlConsulta_);
  std::string corpo = RespostaBytes();
  if (AssinaturaCompactada(corpo)) corpo = rtl::Decompress(corpo);
  texto = rtl::DecodeAnsiFallback(corpo);
  if (texto.empty()) return;
  documento = Analisar(texto);
  Preencher(documento);
  GravarCache(documento);
}

void TRUViNCMs::ListarNcms(const std::string& aCodigoCapitulo) {
  if (aCodigoCapitulo.empty())
    ObterNCMs(false);
  else
    BuscarPorCodigo(aCodigoCapitulo, true);
}

void TRUViNCMs::ObterNCMs(bool aForcarDownload) {
  if (aForcarDownload) {
    const std::string nome = CacheArquivo();
    if (!nome.empty() && rtl::FileExists(nome)) rtl::DeleteFile(nome);
  }
  Clear();
  Carregar();
}

bool TRUViNCMs::Validar(const std::string& aCodigoNcm) {
  if (aCodigoNcm.empty()) throw ERUViNcmException("Codigo do NCM deve ser informado");
  Carregar();
  const int i = ncms_.Find(aCodigoNcm, true);
  return i >= 0 && ncms_.Objects(i).CodigoNcm == aCodigoNcm;
}

std::string TRUViNCMs::DescricaoNcm(const std::string& aCodigoNcm) {
  if (aCodigoNcm.empty()) throw ERUViNcmException("Codigo do NCM deve ser informado");
  Carregar();
  const int i = ncms_.Find(aCodigoNcm, true);
  if (i < 0) throw ERUViNcmException("Codigo NCM nao encontrado");
  return ncms_.Objects(i).DescricaoNcm;
}

int TRUViNCMs::BuscarPorCodigo(const std::string& aCodigoNCM, bool Exato) {
  ncmsFiltrados_.Clear();
  if (aCodigoNCM.empty()) throw ERUViNcmException("Codigo do NCM deve ser informado");
  Carregar();
  const int inicio = ncms_.Find(aCodigoNCM, Exato);
  if (inicio >= 0) {
    const std::string digitos = rtl::OnlyNumber(aCodigoNCM);
    for (int i = inicio; i < ncms_.Count(); ++i) {
      const TRUViNCM& n = ncms_.Objects(i);
      const bool igual = n.CodigoNcm == aCodigoNCM || rtl::OnlyNumber(n.CodigoNcm) == digitos;
      if (!(Exato && igual) && !rtl::StartsStr(aCodigoNCM, n.CodigoNcm)) break;
      ncmsFiltrados_.Copy(n);
    }
  }
  Buscou();
  return ncmsFiltrados_.Count();
}

int TRUViNCMs::BuscarPorDescricao(const std::string& aDescricao, TRUViNCMTipoFiltro aTipoFiltro) {
  ncmsFiltrados_.Clear();
  if (aDescricao.empty()) throw ERUViNcmException("Descriçao do NCM deve ser informada");
  Carregar();
  ncms_.SortByDescricao();
  const std::string procurado = rtl::AnsiUpperCase(aDescricao);
  for (int i = 0; i < ncms_.Count(); ++i) {
    const TRUViNCM& n = ncms_.Objects(i);
    const std::string d = rtl::AnsiUpperCase(n.DescricaoNcm);
    bool confere = false;
    switch (aTipoFiltro) {
      case ntfIniciaCom: confere = rtl::StartsStr(procurado, d); break;
      case ntfContem: confere = d.find(procurado) != std::string::npos; break;
      case ntfFinalizaCom: confere = rtl::EndsStr(procurado, d); break;
    }
    if (confere) ncmsFiltrados_.Copy(n);
  }
  Buscou();
  return ncmsFiltrados_.Count();
}

}  // namespace tables
