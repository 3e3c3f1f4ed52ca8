// TRUViIBPTax: the approximate tax burden of products and services as the IBPT publishes it
// (federal rates for national and imported goods, state and municipal rates per NCM, NBS or
// service-list code). It reads the IBPT's CSV rate table (from a file, a stream, a string
// list or a download), keeps it as records, searches and exports it (fixed width, CSV, DSV,
// XML, HTML), and asks the IBPT's web API for the rates of one product or service.
//
// The rate table file: a header line, then one record per line of 13 fields separated by
// ";" (code; exception code; kind 0 NCM, 1 NBS, 2 service list; description; federal
// national, federal imported, state and municipal rates; validity start and end
// dd/mm/yyyy; key; version; source), the last five equal on every line and read from the
// first record. A line that cannot be loaded is reported through OnErroImportacao and left
// out; the reading goes on.
//
// One component, one thread; every operation blocks until its file, download or query ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fiscal/tables/http.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/owned_collection.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TStream;
}

namespace tables {

// Every refusal of this component but the missing string list and the HTTP client's errors.
class ERUViIBPTax : public rtl::Exception {
public:
  using Exception::Exception;
};

// The stream-filing error of the runtime: AbrirTabela given no string list.
class EFilerError : public rtl::EInOutError {
public:
  using EInOutError::EInOutError;
};

enum TRUViIBPTaxTabela : uint8_t { tabNCM, tabNBS, tabLST };
enum TRUViIBPTaxExporta { exTXT, exCSV, exDSV, exXML, exHTML };

// One line of the rate table.
struct TRUViIBPTaxRegistro {
  TRUViIBPTaxTabela Tabela = tabNCM;
  std::string Excecao;    // "EX" of the classification; empty when none
  std::string NCM;        // the NCM, NBS or service-list code as written, trimmed
  std::string Descricao;
  double Estadual = 0;
  double FederalNacional = 0;
  double FederalImportado = 0;
  double Municipal = 0;
};

// Owns its records; Items(i) outside 0..Count()-1 raises rtl::EArgumentOutOfRangeException.
using TRUViIBPTaxRegistros = rtl::TOwnedCollection<TRUViIBPTaxRegistro>;

// A table line that was not loaded, as it stands in Arquivo, and why.
using TRUViIBPTaxErroImportacao =
    std::function<void(const std::string& ALinha, const std::string& AErro)>;

// What the answers of the web API's product and service queries share; each field is the
// member of the same name of the JSON answer (keys in any letter case), empty or 0 where the
// answer has none. JSON holds the whole answer text.
struct TRUViIBPTaxDTO {
  std::string Codigo, UF, Descricao;
  double Nacional = 0, Estadual = 0, Municipal = 0, Importado = 0;
  rtl::TDateTime VigenciaInicio = 0, VigenciaFim = 0;
  std::string Chave, Versao, Fonte;
  double Valor = 0;
  rtl::Currency ValorTributoNacional, ValorTributoEstadual, ValorTributoMunicipal,
      ValorTributoImportado;
  std::string JSON;
};

// The answer of a product query.
struct TRUViIBPTaxProdutoDTO : TRUViIBPTaxDTO {
  int EX = 0;
};

// The answer of a service query.
struct TRUViIBPTaxServicoDTO : TRUViIBPTaxDTO {
  std::string Tipo;
};

class TRUViIBPTax : public TRUViHTTP {
public:
  // The IBPT's public API server, the default of URLAPI.
  static constexpr const char* kURLAPIPadrao = "https://apidoni.ibpt.org.br";

  TRUViIBPTax();
  ~TRUViIBPTax() override;

  // --- The loaded table ---
  TRUViIBPTaxRegistros& Itens() { return itens_; }
  const TRUViIBPTaxRegistros& Itens() const { return itens_; }
  // The raw lines of the last load.
  rtl::TStringList& Arquivo() { return arquivo_; }
  // Columns 9 to 13 of the first record; empty and 0 when it does not have 13 fields.
  rtl::TDateTime VigenciaInicio() const { return vigenciaInicio_; }
  rtl::TDateTime VigenciaFim() const { return vigenciaFim_; }
  const std::string& ChaveArquivo() const { return chaveArquivo_; }
  const std::string& VersaoArquivo() const { return versaoArquivo_; }
  const std::string& Fonte() const { return fonte_; }
  void SetFonte(const std::string& v) { fonte_ = v; }
  const TRUViIBPTaxErroImportacao& OnErroImportacao() const { return onErroImportacao_; }
  void SetOnErroImportacao(TRUViIBPTaxErroImportacao h) { onErroImportacao_ = std::move(h); }
  // Where DownloadTabela fetches the CSV; no default.
  const std::string& URLDownload() const { return urlDownload_; }
  void SetURLDownload(const std::string& v) { urlDownload_ = v; }

  // --- Web API settings ---
  // The API token the IBPT issued and the CNPJ registered with it; no default.
  const std::string& Token() const { return token_; }
  void SetToken(const std::string& v) { token_ = v; }
  const std::string& CNPJEmpresa() const { return cnpjEmpresa_; }
  void SetCNPJEmpresa(const std::string& v) { cnpjEmpresa_ = v; }
  // Scheme and host of the API ("https://host[:port]"); default kURLAPIPadrao.
  const std::string& URLAPI() const { return urlAPI_; }
  void SetURLAPI(const std::string& v) { urlAPI_ = v; }

  // --- Loading ---
  // A non-blank name: the file's text (a byte-order mark selects UTF-8 or UTF-16, otherwise
  // the 8-bit code page) into Arquivo, then the table reader; a missing file raises
  // ERUViIBPTax "Arquivo informado "<name>" não encontrando!". A blank name: DownloadTabela
  // when Arquivo is empty (ERUViIBPTax "URL para download da tabela IBPT não foi
  // informada!" without URLDownload), nothing when it holds lines. True when Itens holds a
  // record.
  bool AbrirTabela(const std::string& AFileName);
  bool AbrirTabela(rtl::TStream& AConteudoArquivo);
  // A null list raises EFilerError "TStringList não pode ser vazio!".
  bool AbrirTabela(const rtl::TStringList* AConteudoArquivo);
  // GET of URLDownload (ERUViIBPTax "URL do arquivo .csv não foi informado em
  // "URLDownload!"" when blank), its text into Arquivo, then the table reader; true. The
  // HTTP client's errors pass, leaving the records and Arquivo as they were.
  bool DownloadTabela();

  // --- Search (ERUViIBPTax "Tabela de itens ainda não foi aberta!" on an empty table) ---
  // The first record, in file order, whose code matches (equal without regard to case and
  // surrounding blanks; with BuscaParcial, containing the trimmed text, exact case), whose
  // exception code equals AEX (trimmed, without regard to case) and whose kind is ATabela;
  // null when none.
  TRUViIBPTaxRegistro* Procurar(const std::string& ACodigo, const std::string& AEX,
                                TRUViIBPTaxTabela ATabela, bool BuscaParcial = false);
  // The first record whose code matches (the rule above, code alone): its values into the
  // out parameters (kind as its ordinal) and true; false leaves them untouched.
  bool Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao,
                int& tabela, double& aliqFedNac, double& aliqFedImp, double& aliqEstadual,
                double& aliqMunicipal, bool BuscaParcial = false);

  // --- Exports (ERUViIBPTax "Tabela de itens ainda não foi aberta!" on an empty table) ---
  // The records in file order, in the 8-bit code page, replacing the file (its folder must
  // exist); a text that would be blank writes nothing.
  void Exportar(const std::string& AArquivo, TRUViIBPTaxExporta ATipo);
  // Delimited text: per record code, exception, kind, the four rates and the description,
  // each (in double quotes with AQuoted) followed by ADelimitador, the line ended by CR LF.
  void Exportar(const std::string& AArquivo, const std::string& ADelimitador, bool AQuoted);

  // --- Web API (one HTTPS GET each; no state kept) ---
  // Refusals before anything is sent, in this order, as ERUViIBPTax: "Token não foi
  // configurado no componente RUViIBPTax.", "CNPJ não foi configurado no componente
  // RUViIBPTax.", "CNPJ configurado é inválido.", "NCM não foi informado.", "UF não foi
  // informado.", "Informe 0 quando não houver exceção ou o código da exceção.". An answer
  // outside 200..299 raises ERUViHTTPError; one that is not a JSON object gives empty
  // fields with JSON set.
  TRUViIBPTaxProdutoDTO API_ConsultarProduto(const std::string& ANCM, const std::string& AUF,
                                             int AExcecao, const std::string& ACodigoProprio,
                                             const std::string& ADescricaoProduto,
                                             const std::string& AUnidadeMedida,
                                             double AValorUnitario, const std::string& AGtin);
  // The same checks, "Código NBS/LC-116 não foi informado." for the code and no exception
  // check.
  TRUViIBPTaxServicoDTO API_ConsultarServico(const std::string& ANBS_LC116,
                                             const std::string& AUF,
                                             const std::string& ADescricaoServico,
                                             const std::string& AUnidadeMedida,
                                             double AValorUnitario);

private:
  int LerTabela();
  void Reportar(const std::string& linha, const std::string& erro) const;
  std::string TextoExportacao(TRUViIBPTaxExporta tipo) const;
  std::string TextoDelimitado(const std::string& delimitador, bool quoted) const;
  void GravarExportacao(const std::string& arquivo, const std::string& texto) const;
  void ValidarConfiguracaoAPI() const;
  std::string ConsultarAPI(const std::string& caminho, const std::string& consulta);

  rtl::TStringList arquivo_;
  std::string chaveArquivo_, versaoArquivo_, urlDownload_;
  TRUViIBPTaxRegistros itens_;
  rtl::TDateTime vigenciaFim_ = 0, vigenciaInicio_ = 0;
  TRUViIBPTaxErroImportacao onErroImportacao_;
  std::string fonte_, token_, cnpjEmpresa_;
  std::string urlAPI_ = kURLAPIPadrao;
};

}  // namespace tables
