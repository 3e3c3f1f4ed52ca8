// TNFSeWebService, the base of every web-service operation of the older NFS-e component: the
// core's SOAP exchange (dfe_web_service.h) adapted to the municipal systems. The envelope is
// the provider's template (ConfigEnvelope) with its placeholders filled; the MIME type and
// the authorization follow the provider; the answer is cut out of whatever body the
// municipality returns (ExtrairRetorno). The framing helpers the operations share (name
// spaces, prefixes, credentials, group tags, RPS packing, signature parameters) and the
// merging of returned NFS-e into the notes list (TratarNotasRetornadas) live here too.
//
// The operations (nfse_operacoes.h) derive from it; one object of each lives in the facade
// (nfse_web_services.h) and is reused for every call. The component's status is the
// operation's while it runs and stNFSeIdle afterwards, also after an error. Credentials are
// masked in the saved exchange files. Not thread-safe.
#pragma once

#include <memory>
#include <string>

#include "fiscal/core/dfe_web_service.h"
#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {

class TConfiguracoesNFSe;
class TNotasFiscais;
class TNFSeG;
class TRetornoNFSe;
class TretEnvLote;
class TRUViNFSe;
struct TMsgRetornoItem;
struct TParamEnvelope;

class TNFSeWebService : public dfe::TDFeWebService {
public:
  TNFSeWebService(TRUViNFSe& owner, TNotasFiscais* notas);
  ~TNFSeWebService() override;

  std::string ClassName() const override { return "TNFSeWebService"; }

  TRUViNFSe& Componente() const { return componente_; }
  TNotasFiscais& NotasFiscais() const;
  TnfseProvedor Provedor() const { return provedor_; }
  TStatusRUViNFSe Status() const { return status_; }
  TLayOutNFSe Layout() const { return layout_; }
  const std::string& aMsg() const { return aMsg_; }
  const std::string& NameSpace() const { return nameSpace_; }
  const std::string& NameSpaceDad() const { return nameSpaceDad_; }
  const std::string& TagI() const { return tagI_; }
  const std::string& TagF() const { return tagF_; }
  const std::string& DadosSenha() const { return dadosSenha_; }
  const std::string& IDLote() const { return idLote_; }
  const std::string& URI() const { return uri_; }
  TRetornoNFSe* RetornoNFSe() const { return retornoNFSe_.get(); }
  bool LoteNaoProc() const { return loteNaoProc_; }
  rtl::TDateTime DataRecebimento() const { return dataRecebimento_; }

  // Inputs and outputs the facade sets and reads directly.
  std::string Protocolo;
  std::string HashIdent;

  // The raw answer cut as the operations cut it: entities, clean-up switches, the body.
  std::string ExtrairRetorno(const std::string& grupoMsg, const std::string& elemento);

  // The content of the first element `nome` of `texto` (case ignored) without its tags,
  // retried with the prefix the text carries before ":" + nome; "" when there is none.
  static std::string ConteudoPrimeiroElemento(const std::string& texto, const std::string& nome);

protected:
  void Clear() override;
  void PrepararServico() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void MontarEnvelopeSoap() override;
  void GravarEnvio() override;
  void GravarResposta() override;
  void EncerrarServico() override;
  std::string MontarMensagemLog() override { return aMsg_; }
  std::string MontarCabecMsg() override { return CabMsg(); }
  std::string GerarVersaoDadosSoap() override;

  // --- Framing ---
  // The operation's group of ConfigEnvelope and its schema: the flags and element names,
  // then CarregarParametrosMensagem.
  void CarregarGrupo(const TParamEnvelope& grupo, const std::string& xsd);
  void CarregarParametrosMensagem(bool incluiEncoding);
  std::string MontarDadosSenha(const std::string& modelo);
  void CarregarGeradorDadosMsg(TNFSeG& g);
  void MontarTagsGrupo();
  void DefinirParametrosAssinatura(const std::string& grupo);
  void IncluirRpsAssinado(const std::string& xml);
  void IncluirRpsOriginal(const std::string& xml);
  void AjustarDeclaracaoDadosMsg(bool incluir);
  // The provider-independent ending of DefinirDadosMsg: an empty message or envelope is
  // the operation not offered by the provider.
  void VerificarDisponivel(const std::string& funcionalidade, bool isento = false);
  // DadosMsg signed through the core when `assinar` and it is not empty.
  void AssinarSeConfigurado(bool assinar, const std::string& docElemento,
                            const std::string& infElemento, const std::string& falha);
  // Msg and aMsg get the message's report unless its code is skipped.
  void RelatarMensagem(const TMsgRetornoItem& m);

  // Reads RetWS with TRetornoNFSe and merges the NFS-e into the notes list.
  bool TratarNotasRetornadas();
  // Reads RetWS as the answer to a lote send into `ret`: the protocol, the receipt and the
  // NFS-e keys go to the notes in order, the messages are reported, and the result is the
  // provider's success. `teste` is the test send's, which takes nothing into the notes. An
  // answer the reader does not know fails with a message naming the provider.
  bool TratarRetornoLote(TretEnvLote& ret, std::string& numeroLote, bool teste);
  std::string MontarXmlNFSeRetornada(const std::string& xml) const;

  TConfiguracoesNFSe& Conf() const;
  void SetStatus(TStatusRUViNFSe s) { status_ = s; }
  void SetLayout(TLayOutNFSe l) { layout_ = l; }
  void SetaMsg(const std::string& v) { aMsg_ = v; }
  void AddaMsg(const std::string& v) { aMsg_ += v; }
  void SetIDLote(const std::string& v) { idLote_ = v; }
  void SetDataRecebimento(rtl::TDateTime d) { dataRecebimento_ = d; }
  void LiberarRetornoNFSe();

  // Set by CarregarGrupo / the helpers.
  std::string tagGrupo_, tagElemento_, docElemento_, infElemento_, xsdServico_;
  std::string vNotas_, uri_, uriSig_, uriRef_;
  std::string dadosEnvelope_;
  std::string prefixo2_, prefixo3_, prefixo4_, separador_;
  std::string nameSpaceCab_, nameSpaceCan_;
  std::string versaoXML_, defTipos_, cabecalho_;
  TVersaoNFSe versaoNFSe_ = ve100;
  std::string xSignatureNode_, xDSIGNSLote_, xIdSignature_;
  bool cabecalhoStr_ = false, dadosStr_ = false;
  bool incluiEncodingDados_ = false;

private:
  // The exchange's text with every credential the configuration holds masked.
  std::string Mascarar(const std::string& texto) const;

  TRUViNFSe& componente_;
  TNotasFiscais* notas_;
  TnfseProvedor provedor_ = proNenhum;
  TStatusRUViNFSe status_ = stNFSeIdle;
  TLayOutNFSe layout_ = LayNfseRecepcaoLote;
  std::string aMsg_, nameSpace_, nameSpaceDad_, tagI_, tagF_, dadosSenha_, idLote_;
  std::unique_ptr<TRetornoNFSe> retornoNFSe_;
  bool loteNaoProc_ = false;
  rtl::TDateTime dataRecebimento_ = 0;
};

}  // namespace nfse_legacy
