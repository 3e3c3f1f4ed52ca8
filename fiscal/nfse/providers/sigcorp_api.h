// SigCorp's own REST API on the national layout: one unsigned DPS posted (gzipped in
// dpsXmlGZipB64 for a single note, the DPS itself in the batch modes, whose nDPS goes as the
// "X-NFSe-nNFSe" header), the batch queried by protocol and the DANFSE fetched by GET paths,
// every request with Basic authorization (WSUser, else the municipal registration, and
// WSSenha) and the issuer's CNPJ header. The answers are JSON; a batch query's NFS-e is loaded
// into the note of its DPS number, else into a new note. Each request's path is made for it
// and used once, so no path outlives the request it was made for.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace rtl {
class TJson;
}

namespace nfse {

// prest with the name and address for every issuer type; serv with locPrest (municipality
// code, else cLocEmi, else the issuing municipality, then "BR"), without lsadppu; verAplic and
// cLocEmi completed in the note before infDPS is written.
class TNFSeW_SigCorpAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void DefinirOpcoes() override;
  TNoXml GerarInfDPS() override;
  TNoXml GerarServico() override;
  TNoXml GerarLocalPrestacao() override;
};

class TRUViNFSeXWebserviceSigCorpAPIPropria : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  // The message; its nDPS, when it has one, becomes the X-NFSe-nNFSe header.
  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  // GETs without a body.
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override { return aXML; }

private:
  std::string Enviar(const std::string& aMSG);
  std::string numeroNFSe_;
};

class TRUViNFSeProviderSigCorpAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void ValidarMensagem(TNFSeWebserviceResponse&, TMetodo) override {}
  // X002 without notes and X003 for more than one: the API takes one DPS per request.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) override {}
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  // A PDF succeeds (kept in ArquivoRetorno); anything else gives its messages or X214.
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) override;

  // The members `lista`, "erros", "erro", "message", "mensagem" into Erros and "Alertas",
  // "alertas" into Alertas, each name once.
  void LerMensagensJsonSigCorp(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                               const std::string& lista);

private:
  // The "message" or "mensagem" fallbacks when no message member gave an error.
  void MensagensAlternativas(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                             bool listaMensagem);

  // The REST path and method of the request being prepared (not the national base's).
  std::string path_;
  std::string method_ = "POST";
};

}  // namespace nfse
