// What the ABRASF 1.00 and 2.0x provider bases (and the own-layout base) share: the rule that
// gives a message its namespace declarations and prefixes, the emission's RPS preparation,
// the frame of every answer reader and the small lookups the readers make on an answer's
// elements (local names, prefixes ignored, first match).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/provider/nfsex_provider_base.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

// The namespaces of the ABRASF 1.00 and 2.0x messages and of the ABRASF web service.
inline constexpr const char* kABRASFv1Namespace =
    "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
inline constexpr const char* kABRASFv2Namespace = "http://www.abrasf.org.br/nfse.xsd";
inline constexpr const char* kABRASFServicoNamespace = "http://nfse.abrasf.org.br";

struct TConfigMsgDados;
struct TDocElement;
class TNFSeWebserviceResponse;

// The root's declarations and the two prefixes of a message of element settings `d`, with
// `comparar` the namespace the RPS namespace is compared with (the batch's in emission).
struct TNamespacesMensagem {
  std::string NameSpace;
  std::string Prefixo;   // "p:" or ""
  std::string Prefixo2;  // the RPS types' "p:" or ""
};
TNamespacesMensagem RegraNamespaces(const TConfigMsgDados& m, const TDocElement& d,
                                    const std::string& comparar);

struct TIdentificacaoNfse;

namespace abrasf {

void AdicionarErro(TNFSeWebserviceResponse& r, const std::string& codigo,
                   const std::string& descricao, const std::string& correcao = "");
void AdicionarAlerta(TNFSeWebserviceResponse& r, const std::string& codigo,
                     const std::string& descricao, const std::string& correcao = "");

inline constexpr const char* kNaoImplementado = "Serviço não implementado pelo Provedor.";

// Null-safe lookups among the children of `e` by local name.
dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* e, const std::string& nome);
std::vector<dfe::TRUViXmlNode*> Filhos(const dfe::TRUViXmlNode* e, const std::string& nome);
// The first of the names that `e` has as a child; null when none.
dfe::TRUViXmlNode* PrimeiroFilho(const dfe::TRUViXmlNode* e,
                                 std::initializer_list<const char*> nomes);
// The child's trimmed text ("" when absent), its integer, or its date by field type (0 when
// absent; a malformed date raises rtl::EConvertError).
std::string Texto(const dfe::TRUViXmlNode* e, const std::string& nome);
int Inteiro(const dfe::TRUViXmlNode* e, const std::string& nome);
rtl::TDateTime Data(const dfe::TRUViXmlNode* e, const std::string& nome, dfe::TRUViTipoCampo tipo);
// Numero, the document (CpfCnpj's Cnpj, else its Cpf, else a Cnpj directly), the
// registration and the municipality of an answer's IdentificacaoNfse into `i`.
void LerIdentificacaoNfse(const dfe::TRUViXmlNode& ident, TIdentificacaoNfse& i);
// The attribute's trimmed value; "" when absent.
std::string Atributo(const dfe::TRUViXmlNode* e, const std::string& nome);

// The frame of a TratarRetorno step: X201 for an empty answer; otherwise the answer loaded
// and `ler` given its root; a malformed answer or any error of `ler` becomes X999 "Erro de
// Conexão: <message>", with what was read before kept.
void LerRetorno(TNFSeWebserviceResponse& r, const std::function<void(dfe::TRUViXmlNode&)>& ler);

// The cancellation document kept beside a confirmed cancellation: "<Cancelamento <the request
// root's declarations>>", the request's Pedido element, the answer's `elementoData` element
// (the first one, whole) and "</Cancelamento>".
std::string DocumentoCancelamento(const std::string& arquivoEnvio,
                                  const std::string& arquivoRetorno,
                                  const std::string& elementoData);

}  // namespace abrasf

// What the two ABRASF bases share as a provider: the date field types of the answers, the
// RPS list of a batch, the loading of a returned NFS-e and the refusals of the services
// neither serves.
class TRUViNFSeProviderABRASF : public TRUViNFSeXProvider {
public:
  using TRUViNFSeXProvider::TRUViNFSeXProvider;

  void AlteraVersao(TVersaoNFSe) override {}
  bool SuportaVersao(TVersaoNFSe) override { return true; }

  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&,
                                     TNFSeParamsResponse&) override {}
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse&) override {}
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse&) override {}
  void PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) override;
  void GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse&) override {}
  void PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse&) override {}
  void PrepararConsultarParam(TNFSeConsultarParamResponse& r) override;
  void GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarParam(TNFSeConsultarParamResponse&) override {}
  void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r) override;
  void GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) override {}
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse&) override {}

  // A returned CompNfse's substitution mark (NumNotaSubstituidora, "Nota Substituida").
  void LerConfirmacaoSubstituicao(const dfe::TRUViXmlNode* comp, TNFSeWebserviceResponse& r);

protected:
  // Read with these field types: the emission's DataRecebimento, returned notes' DataEmissao,
  // cancellations' DataHora.
  dfe::TRUViTipoCampo FpFormatoDataRecebimento = dfe::tcDatHor;
  dfe::TRUViTipoCampo FpFormatoDataEmissao = dfe::tcDatHor;
  dfe::TRUViTipoCampo FpFormatoDataHora = dfe::tcDatHor;

  // The status back to idle and "Serviço <passo> não implementado para este provedor.".
  [[noreturn]] void Recusar(const std::string& passo);
  // One note's RPS as a batch takes it: generated, UTF-8, one line, signed on Prefixo2 + the
  // RPS element when `assinar`, saved; the text without declaration behind a bare "<Rps>".
  std::string RpsParaLote(TNotaFiscal& nota, bool assinar, const std::string& prefixo2);
  // Every note's, in list order, one line.
  std::string ListaRps(bool assinar, const std::string& prefixo2);
  // X111 without batch number, X002 without notes, X003 above MaxRps, X005 below MinRps (in a
  // single-RPS emission only with `minimoNoUnitario`), all reported.
  void ConferirQuantidades(TNFSeEmiteResponse& r, bool minimoNoUnitario);
  // The issuer's P2 "CpfCnpj" group and municipal registration.
  std::string PrestadorCpfCnpj(const std::string& prefixo2);
  // The issuer's bare P2 "Cnpj" and municipal registration.
  std::string PrestadorCnpj(const std::string& prefixo2);
  // The returned CompNfse loaded into `nota` (a new note when null) and saved.
  TNotaFiscal& CarregarESalvar(TNotaFiscal* nota, const dfe::TRUViXmlNode& comp);
  // The vendor's namespace of the services INI (ProNameSpace, HomNameSpace in homologation);
  // none raises, naming the key, since no default could be vouched for.
  std::string NameSpaceDoProvedor() const;
  // The cancellation document saved as "<id>-procCancNFSe"; the path.
  std::string SalvarCancelamento(const std::string& id, const std::string& documento);
};

}  // namespace nfse
