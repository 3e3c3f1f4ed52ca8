// TRUViNCMs: the national goods nomenclature (NCM) as the federal foreign-trade portal
// publishes it, one JSON document ({"Data_Ultima_Atualizacao_NCM": ..., "Nomenclaturas":
// [{"Codigo", "Descricao", "Data_Inicio", "Data_Fim", "Tipo_Ato_Ini", "Numero_Ato_Ini",
// "Ano_Ato_Ini"}, ...]}), downloaded once and kept in a cache file with the day it was
// written ("DataCache"), loaded into a list of entries and searched by code and by
// description. A cache that is not valid JSON is moved aside to ".err" and the document
// downloaded again; with CacheDiasValidade a cache older than that many days is replaced.
//
// One component, one thread; the first lookup blocks while the document is fetched. The
// cache file is used without any lock against another program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fiscal/tables/http.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace rtl {
class TJson;
class TStringList;
}  // namespace rtl

namespace tables {

// Every refusal of this component.
class ERUViNcmException : public rtl::Exception {
public:
  using Exception::Exception;
};

// One code of the nomenclature, at any level from a chapter to a full item.
struct TRUViNCM {
  int AnoAto = 0;
  std::string CodigoNcm;      // digits only
  rtl::TDateTime DataFim = 0;  // 0 when the document gives none
  rtl::TDateTime DataInicio = 0;
  std::string DescricaoNcm;
  std::string DescrCategoriaNcm;   // for the host's use; never filled here
  std::string CodigoCategoriaNcm;  // likewise
  std::string NumeroAto;
  std::string TipoAto;

  void Assign(const TRUViNCM& aNCMOrigem) { *this = aNCMOrigem; }
};

// An owning list of entries that remembers whether its last sort was by code or by
// description; adding an entry forgets it, so the next search sorts again.
class TRUViNCMsList {
public:
  TRUViNCMsList();
  ~TRUViNCMsList();
  TRUViNCMsList(const TRUViNCMsList&) = delete;
  TRUViNCMsList& operator=(const TRUViNCMsList&) = delete;

  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear();
  // Each returns the new entry's index.
  int Add(std::unique_ptr<TRUViNCM> obj);
  TRUViNCM& New();
  int Copy(const TRUViNCM& obj);
  // Outside 0..Count()-1: rtl::EArgumentOutOfRangeException.
  TRUViNCM& Objects(int index);
  const TRUViNCM& Objects(int index) const;
  void SetObject(int index, std::unique_ptr<TRUViNCM> obj);

  // Code order: byte by byte ("01" < "0101" < "0102"). Description order: upper case,
  // accents kept, compared in the 8-bit code page. Neither is stable.
  void SortByCodigo();
  void SortByDescricao();
  // -1 for an empty list or code; otherwise sorts by code and gives the first entry equal
  // to the code, or -1 with Exact when none is, or without Exact the position where the
  // code would stand (Count() included).
  int Find(const std::string& aCodigoNCM, bool Exact) const;
  // The same in description order, for the text upper-cased.
  int FindDesc(const std::string& aDescricaoNCM, bool Exact) const;

  // One line per entry in list order: code, description (within aQuoteChar unless it is a
  // blank, inner quotes doubled), start and end of validity DD/MM/YYYY (0 gives
  // "30/12/1899"), act kind, number and year, parted by aSeparator. Null does nothing.
  void SaveToStringList(rtl::TStringList* aStrings, char aSeparator, char aQuoteChar) const;
  // Those lines, descriptions in double quotes for a ".csv" file (any case) and bare for
  // any other, each ended by CR LF, in the 8-bit code page. An empty name raises
  // ERUViNcmException "Nome do arquivo nao informado".
  void SaveToFile(const std::string& AFileName, char aSeparator) const;

private:
  enum TOrdem { oNenhuma, oCodigo, oDescricao };
  void Ordenar(TOrdem ordem) const;

  // Sorting is part of every lookup, so the lookups stay const for their callers.
  mutable std::vector<std::unique_ptr<TRUViNCM>> itens_;
  mutable TOrdem ordem_ = oNenhuma;
};

enum TRUViNCMTipoFiltro { ntfIniciaCom, ntfContem, ntfFinalizaCom };

// Lets the host supply the document's text; an empty text leaves the loading to the cache
// and the network.
using TRUViNCMGetJson = std::function<void(std::string& aJson)>;

class TRUViNCMs : public TRUViHTTP {
public:
  // The public download of the federal foreign-trade portal, the default of UrlConsulta.
  static constexpr const char* kUrlConsultaPadrao =
      "https://portalunico.siscomex.gov.br/classif/api/publico/nomenclatura/download/json";

  TRUViNCMs();
  ~TRUViNCMs() override;

  const std::string& UrlConsulta() const { return urlConsulta_; }
  void SetUrlConsulta(const std::string& v) { urlConsulta_ = v; }
  // Default "RUViNCM.json"; reading a bare name (no folder) completes it, also in the
  // property, with the program's folder.
  std::string CacheArquivo();
  void SetCacheArquivo(const std::string& v) { cacheArquivo_ = v; }
  // Days a cache stays valid; 0 (the default) never expires.
  int CacheDiasValidade() const { return cacheDiasValidade_; }
  void SetCacheDiasValidade(int v) { cacheDiasValidade_ = v; }
  // Fired after each search by code or description.
  const std::function<void()>& OnBuscaEfetuada() const { return onBuscaEfetuada_; }
  void SetOnBuscaEfetuada(std::function<void()> h) { onBuscaEfetuada_ = std::move(h); }
  const TRUViNCMGetJson& OnGetJson() const { return onGetJson_; }
  void SetOnGetJson(TRUViNCMGetJson h) { onGetJson_ = std::move(h); }

  TRUViNCMsList& NCMs() { return ncms_; }
  TRUViNCMsList& NCMsFiltrados() { return ncmsFiltrados_; }
  // The date of the nomenclature's last update as the document gives it; 0 before a load.
  rtl::TDateTime UltimaAtualizacao() const { return ultimaAtualizacao_; }

  // With an empty code ObterNCMs(false), filling NCMs in the document's order; otherwise
  // BuscarPorCodigo(code, true) into NCMsFiltrados.
  void ListarNcms(const std::string& aCodigoCapitulo = "");
  // Deletes the cache file first with aForcarDownload; then both lists are cleared and
  // loaded again: from the host's text, else the cache, else the network (the download is
  // then written to the cache, creating its folder). A host's or downloaded text that is
  // not a JSON object raises ERUViNcmException "Arquivo Json invalido"; an unreadable,
  // invalid (moved to ".err") or expired cache is not reported and the document is
  // downloaded; the HTTP client's errors pass; a cache that cannot be written raises
  // rtl::EFCreateError once the list is loaded. An empty UrlConsulta without a usable cache
  // leaves NCMs empty.
  void ObterNCMs(bool aForcarDownload = false);
  // The lookups load first when NCMs is empty. An empty code or text raises
  // ERUViNcmException "Codigo do NCM deve ser informado" / "Descriçao do NCM deve ser
  // informada".
  // Whether the code (exactly as stored: digits, no dots) is in the list.
  bool Validar(const std::string& aCodigoNcm);
  // ERUViNcmException "Codigo NCM nao encontrado" for a code not in the list.
  std::string DescricaoNcm(const std::string& aCodigoNcm);
  // NCMsFiltrados := the entries of the code and every entry whose code extends it, in code
  // order (without Exato, also when the code itself is not in the list); their number.
  int BuscarPorCodigo(const std::string& aCodigoNCM, bool Exato = true);
  // NCMsFiltrados := every entry whose description starts with, contains or ends with the
  // text (letter case and accented letters alike), in description order; their number.
  int BuscarPorDescricao(const std::string& aDescricao, TRUViNCMTipoFiltro aTipoFiltro = ntfContem);
  void Clear();

private:
  void Carregar();
  bool LerCache(rtl::TJson& documento);
  void GravarCache(rtl::TJson& documento);
  void Preencher(const rtl::TJson& documento);
  void Buscou() const;

  std::string cacheArquivo_ = "RUViNCM.json";
  int cacheDiasValidade_ = 0;
  TRUViNCMsList ncms_;
  TRUViNCMsList ncmsFiltrados_;
  std::function<void()> onBuscaEfetuada_;
  TRUViNCMGetJson onGetJson_;
  rtl::TDateTime ultimaAtualizacao_ = 0;
  std::string urlConsulta_ = kUrlConsultaPadrao;
};

}  // namespace tables
