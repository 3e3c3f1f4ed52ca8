// What the ABRASF members (the providers of municipal systems that take the ABRASF 1.00 or
// 2.0x messages and differ in details) share: the client that answers the methods of a table
// of operations through the member's one request form and refuses the others as the base
// does, the answer clean-ups the members combine, a CDATA section that survives "]]>", and
// the reading of a vendor namespace that the services INI must supply.
//
// A member's client states only its request form (Pedido), SOAP action (Acao), namespace
// declarations (Namespaces) and, when they differ, its answer tags (Tags); the table says
// which methods exist. Runs on the component's thread, like every client.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_ibscbs.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TRUViNFSeXProvider;
class TNFSeWebserviceResponse;
class TNFSeEmiteResponse;
class TRUViNFSeProviderABRASFv2;

// One service of a member's client: the operation named in its request element, the one
// named in its SOAP action ("" when the same) and the ABRASF answer element.
struct TOperacaoMembro {
  TMetodo metodo;
  const char* op;
  const char* acao;
  const char* resposta;

  std::string Acao() const { return *acao != '\0' ? acao : op; }
};

// The ten operations of the ABRASF 2 web service, as its members name them.
extern const TOperacaoMembro kOperacoesABRASFv2[10];

// The clean-up steps of an answer, applied in this order after the SOAP Body is taken:
// lpUTF8 drops the raw answer's declaration first; lpQuebras is NormalizarQuebrasLinha;
// lpEntidades decodes the character entities (every "&" escaped again, so that a text that
// carried "&amp;" stays XML); lpSemDeclaracao removes the first declaration; lpDeclaracaoUTF8
// puts the UTF-8 declaration in front; lpEspacos is RemoverEspacosEntreTags; lpSemPrefixos
// RemoverPrefixosPadrao.
enum TLimpeza : unsigned {
  lpUTF8 = 1u << 0,
  lpQuebras = 1u << 1,
  lpEntidades = 1u << 2,
  lpSemDeclaracao = 1u << 3,
  lpDeclaracaoUTF8 = 1u << 4,
  lpEspacos = 1u << 5,
  lpSemPrefixos = 1u << 6,
};
std::string LimparResposta(const std::string& resposta, unsigned passos);

// The character entities decoded and every "&" escaped again.
std::string DecodificarEntidadesRespostas(const std::string& texto);

// "<![CDATA[" + texto + "]]>", each "]]>" of the text split as "]]]]><![CDATA[>" so that the
// sections together hold the text whole.
std::string SecaoCDATA(const std::string& texto);

// A page's text (entities decoded, trimmed) as the ABRASF message list of root "a" that the
// extraction takes whole: one message of empty code; the text escaped, so none of its markup
// reaches the parser.
std::string ListaMensagemDaPagina(const std::string& texto);

// "<tag>" + conteudo + "</tag>".
std::string ElementoXml(const std::string& tag, const std::string& conteudo);

// How header and message travel inside their elements.
enum TCarga { cgEscapada, cgCDATA, cgCrua };
// "<abre>" [+ "<tagCab>" header "</tagCab>"] + "<tagDados>" message "</tagDados>" +
// "</fecha>", `abre` being the element's name and attributes and `fecha` its name; without
// `tagCab` no header is sent.
std::string PedidoCabecalhoDados(const std::string& abre, const std::string& tagCab,
                                 const std::string& tagDados, const std::string& cabecalho,
                                 const std::string& mensagem, TCarga carga);

// The environment's namespace text of the services INI (`xml` picks XMLNameSpace, else
// NameSpace); none raises ERUViNFSeException naming the key (Pro/Hom + the key), since no
// default could be vouched for.
std::string NameSpaceObrigatorio(TRUViNFSeXProvider& p, bool xml);
// The same without the refusal: "" when the INI has none (for a configuration step, which
// must not raise; the client's creation refuses afterwards).
std::string NameSpaceDoINI(TRUViNFSeXProvider& p, bool xml);

// The environment's SoapAction text of the services INI; none raises naming the key.
std::string SoapActionObrigatoria(TRUViNFSeXProvider& p);

// X220 for the `posicao`-th CompNfse of an answer that lacks `elemento`: a note the answer
// does not hold whole is an error of its own while the others load.
void ErroCompNfseIncompleta(TNFSeWebserviceResponse& r, const std::string& elemento, int posicao);

// The CompNfse of the answer's ListaNfse, the list's messages read by the provider first; X202
// without the list and X203 without notes, each giving none.
std::vector<dfe::TRUViXmlNode*> CompNfseDaLista(TRUViNFSeProviderABRASFv2& p,
                                                const dfe::TRUViXmlNode& raiz,
                                                TNFSeWebserviceResponse& r);

// The start of an emission answer: the root's messages, DataRecebimento (as `formatoData`)
// and Protocolo; then, for a synchronous lot or a single RPS, CompNfseDaLista (none for an
// asynchronous lot).
std::vector<dfe::TRUViXmlNode*> LerInicioEmissao(TRUViNFSeProviderABRASFv2& p,
                                                 const dfe::TRUViXmlNode& raiz,
                                                 TNFSeEmiteResponse& r,
                                                 dfe::TRUViTipoCampo formatoData);

// The RPS carries IBS/CBS data: a recipient's name, a property's code or postal code, or a CST.
bool RpsTemIBSCBS(const TIBSCBSDPS& g);

// The version 3 of the ABRASF 1 messages that Ginfes and ISSSJP serve: each message kind in a
// namespace of its own under `base`, a fixed version-3 header, and only the six version-3
// schemas (every other service "***").
void DefinirMensagensVersao3(TRUViNFSeXProvider& p, const std::string& base);

// The descendant of `no` along `passos` (children by local name); a missing step raises
// rtl::Exception "Elemento <step> não encontrado em <path so far>", which the answer step's
// LerRetorno files as X999. `no` null counts as the first step missing.
const dfe::TRUViXmlNode& CaminhoObrigatorio(const dfe::TRUViXmlNode* no,
                                            std::initializer_list<const char*> passos);

class TRUViNFSeXWebserviceMembro : public TRUViNFSeXWebserviceSoap11 {
public:
  // `operacoes` outlives the client (a table of the member); `limpeza` the TLimpeza steps.
  TRUViNFSeXWebserviceMembro(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::span<const TOperacaoMembro> operacoes, unsigned limpeza);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The request body of the operation.
  virtual std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,
                             const std::string& aMSG) = 0;
  virtual std::string Acao(const TOperacaoMembro& o) = 0;
  virtual TListaTextos Namespaces() = 0;
  // "outputXML" and the answer element here.
  virtual TListaTextos Tags(const TOperacaoMembro& o);
  // The SOAP header of the request; none here.
  virtual std::string CabecalhoSoap(const TOperacaoMembro& o);
  // The TLimpeza steps of the constructor.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  const TOperacaoMembro* Operacao(TMetodo m) const;
  std::string Operar(const TOperacaoMembro& o, const std::string& aCabecalho,
                     const std::string& aMSG);

  std::span<const TOperacaoMembro> operacoes_;
  unsigned limpeza_;
};

// The four steps every member provider overrides.
#define QV_NFSE_MEMBRO_PASSOS                                                     \
  void DefinirConfiguracao() override;                                            \
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;           \
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;             \
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

// The request form of a member's client (TRUViNFSeXWebserviceMembro).
#define QV_NFSE_MEMBRO_FORMA                                                              \
protected:                                                                                \
  std::string Pedido(const TOperacaoMembro& o, const std::string& aCabecalho,             \
                     const std::string& aMSG) override;                                   \
  std::string Acao(const TOperacaoMembro& o) override;                                    \
  TListaTextos Namespaces() override;

// The writer and reader factories of provider P making W and R for the note.
#define QV_NFSE_FABRICAS(P, W, R)                                     \
  std::unique_ptr<TNFSeWClass> P::CriarGravadorXml(TNFSe& aNFSe) {    \
    auto w = TNFSeWClass::Criar<W>(*this);                            \
    w->SetNFSe(aNFSe);                                                \
    return w;                                                         \
  }                                                                   \
  std::unique_ptr<TNFSeRClass> P::CriarLeitorXml(TNFSe& aNFSe) {      \
    auto r = TNFSeRClass::Criar<R>(*this);                            \
    r->SetNFSe(aNFSe);                                                \
    return r;                                                         \
  }

}  // namespace nfse
