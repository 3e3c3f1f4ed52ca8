#include "fiscal/nfe/rules/nfe_validar_regras.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/rules/nfe_validar_regras_internal.h"
#include "platform/rtl/strings.h"

namespace nfe {

namespace regras {

// ---- Conventions ----------------------------------------------------------------------------

std::int64_t EmMs(rtl::TDateTime dt) {
  // Beyond any real date; keeps llround defined on garbage input.
  constexpr double kLimite = 1e15;
  const double ms = dt * static_cast<double>(kMsPorDia);
  if (!std::isfinite(ms)) return 0;
  if (ms > kLimite) return static_cast<std::int64_t>(kLimite);
  if (ms < -kLimite) return -static_cast<std::int64_t>(kLimite);
  return std::llround(ms);
}

bool MaisDe30Dias(rtl::TDateTime a, rtl::TDateTime b) {
  return EmMs(a) - EmMs(b) > 30 * kMsPorDia;
}

bool Vazio(const std::string& s) { return rtl::Trim(s).empty(); }
bool IgualEX(const std::string& uf) { return rtl::SameText(uf, "EX"); }
bool MesmoTexto(const std::string& a, const std::string& b) { return rtl::SameText(a, b); }
std::string Normalizado(const std::string& cnpjCpf) {
  return rtl::UpperCase(rtl::OnlyAlphaNum(cnpjCpf));
}

int PrefixoMunicipio(int codigo) {
  const std::string p = std::to_string(codigo).substr(0, 2);
  int valor = 0;
  const auto [fim, ec] = std::from_chars(p.data(), p.data() + p.size(), valor);
  return ec == std::errc() && fim == p.data() + p.size() ? valor : 0;
}

int CodigoIBGEDaUF(const std::string& uf) {
  const int codigo = dfe::UFToCodigoUF(uf);
  return codigo < 0 ? 0 : codigo;
}

bool VersaoAbaixoDe(const TNFe& nfe, int versaoCentesimos) {
  // The layout version is a double (3.1, 4.0); compared in hundredths it is exact.
  const double centesimos = nfe.infNFe.Versao * 100;
  if (!(std::fabs(centesimos) < 1e9)) return false;  // NaN or absurd: no version to be below
  return std::llround(centesimos) < versaoCentesimos;
}

void TVerificacao::Erro(std::string_view mensagem) {
  erros.append(mensagem);
  erros.append("\r\n");
}

void TVerificacao::ErroItem(std::string_view mensagem, int nItem) {
  erros.append(mensagem);
  erros.append(std::to_string(nItem));
  erros.append("]\r\n");
}

// ---- Rules of every model -------------------------------------------------------------------

void RegrasComuns(TVerificacao& v) {
  const TNFe& n = v.nfe;
  if (std::to_string(n.Emit.EnderEmit.cMun).substr(0, 2) != std::to_string(v.conf.CodigoUF))
    v.Erro("226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
  if (MaisDe30Dias(v.agora, n.Ide.dEmi)) v.Erro("228-Rejeição: Data de Emissão muito atrasada");
  if (VersaoAbaixoDe(n, 310)) v.Erro("701-Rejeição: Versão inválida");
  if (EmMs(n.Ide.dEmi) > EmMs(v.agora) + 300 * 1000)
    v.Erro("703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
  if (!dfe::CodigoNumericoValido(n.Ide.cNF, n.Ide.nNF, 8))
    v.Erro("897-Rejeição: Código numérico em formato inválido ");
}

// ---- Model 55 -------------------------------------------------------------------------------

namespace {

bool AlgumItemReferenciaDocumento(const TNFe& n) {
  for (const TDetCollectionItem& d : n.Det)
    if (!d.DFeReferenciado->chaveAcesso.empty()) return true;
  return false;
}

void RegrasComplementar(TVerificacao& v) {
  const TNFe& n = v.nfe;
  if (n.Ide.finNFe != fnComplementar) return;
  if (n.Ide.NFref.Empty()) v.Erro("254-Rejeição: NF-e complementar não possui NF referenciada");
  if (n.Ide.NFref.Count() > 1)
    v.Erro("255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
  if (n.Ide.NFref.Count() != 1) return;

  const TNFrefCollectionItem& ref = n.Ide.NFref[0];
  const std::string& cnpjEmit = n.Emit.CNPJCPF;
  if ((!ref.RefNF.CNPJ.empty() && !MesmoTexto(ref.RefNF.CNPJ, cnpjEmit)) ||
      (!ref.RefNFP.CNPJCPF.empty() && !MesmoTexto(ref.RefNFP.CNPJCPF, cnpjEmit)))
    v.Erro("269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
  const int cUFEmit = CodigoIBGEDaUF(n.Emit.EnderEmit.UF);
  if ((ref.RefNF.nNF > 0 && ref.RefNF.cUF != cUFEmit) ||
      (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != cUFEmit))
    v.Erro("678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
}

void RegrasDestinatario55(TVerificacao& v) {
  const TIde& ide = v.nfe.Ide;
  const TDest& dest = v.nfe.Dest;
  const std::string& ufDest = dest.EnderDest.UF;

  const std::string doc = Normalizado(dest.CNPJCPF);
  if (!doc.empty() && doc.size() <= 11 && !dfe::CPFValido(dest.CNPJCPF))
    v.Erro("237-Rejeição: CPF do destinatário inválido");
  if (ide.idDest == doInterestadual && Vazio(dest.CNPJCPF))
    v.Erro("721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
  if (ide.idDest == doInterna && !Vazio(dest.idEstrangeiro) && ide.indFinal != cfConsumidorFinal)
    v.Erro("723-Rejeição: Operação interna com idEstrangeiro informado deve ser para "
           "consumidor final");
  if (Vazio(dest.xNome)) v.Erro("724-Rejeição: NF-e sem o nome do destinatário");
  if (Vazio(dest.EnderDest.xLgr))
    v.Erro("726-Rejeição: NF-e sem a informação de endereço do destinatário");
  // Read as its text says: a destination abroad must carry the city code of abroad.
  if (IgualEX(ufDest) && dest.EnderDest.cMun != 9999999)
    v.Erro("509-Rejeição: Informado código de município diferente de \"9999999\" para "
           "operação com o exterior");
  if (ide.idDest == doExterior && !IgualEX(ufDest))
    v.Erro("727-Rejeição: Operação com Exterior e UF diferente de EX");
  if (ide.idDest == doInterestadual && IgualEX(ufDest))
    v.Erro("771-Rejeição: Operação Interestadual e UF de destino com EX");
  if (ide.idDest == doInterna && !MesmoTexto(ufDest, v.nfe.Emit.EnderEmit.UF) &&
      ide.indPres != pcPresencial)
    v.Erro("773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
           "presencial");
  if (ide.idDest == doExterior && dest.indIEDest != dfe::inNaoContribuinte)
    v.Erro("790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
}

}  // namespace

void RegrasModelo55(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const TIde& ide = n.Ide;

  if (!AlgumItemReferenciaDocumento(n) && ide.finNFe == fnDevolucao && ide.NFref.Empty())
    v.Erro("321-Rejeição: NF-e devolução não possui NF referenciada");
  if (MaisDe30Dias(ide.dSaiEnt, v.agora))
    v.Erro("504-Rejeição: Data de Entrada/Saída posterior ao permitido");
  if (ide.dSaiEnt != 0 && MaisDe30Dias(v.agora, ide.dSaiEnt))
    v.Erro("505-Rejeição: Data de Entrada/Saída anterior ao permitido");
  if (ide.dSaiEnt != 0 && EmMs(ide.dSaiEnt) < EmMs(ide.dEmi))
    v.Erro("506-Rejeição: Data de Saída menor que a Data de Emissão");
  if (ide.tpImp == dfe::tiNFCe || ide.tpImp == dfe::tiMsgEletronica)
    v.Erro("710-Rejeição: NF-e com formato de DANFE inválido");
  if (ide.tpEmis == dfe::teOffLine && ide.tpImp != dfe::tiSimplificadoTipo2)
    v.Erro("711-Rejeição: NF-e com contingência off-line em operação não permitida");
  RegrasComplementar(v);
  if (ide.indPres == pcEntregaDomicilio && ide.tpImp != dfe::tiSimplificadoTipo2)
    v.Erro("794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
  RegrasDestinatario55(v);

  RegraGrupoPagamento55(v);
  if (VersaoAbaixoDe(n, 400)) return;
  if (ide.indPres == pcPresencialForaEstabelecimento && ide.NFref.Empty())
    v.Erro("864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento "
           "e não informada NF referenciada");
  RegrasVeiculoEFatura55(v);
}

// ---- Head rules -----------------------------------------------------------------------------

namespace {

// The rules 276/277 of the pick-up place and 278/279 of the delivery place.
void RegrasMunicipioLocal(TVerificacao& v, const TLocalRetiradaEntrega& local,
                          std::string_view msgDigito, std::string_view msgUF) {
  const bool exterior = IgualEX(local.UF);
  if (!exterior && !local.xMun.empty() && !dfe::CodigoMunicipioValido(local.cMun))
    v.Erro(msgDigito);
  if (!local.UF.empty() && local.cMun > 0 &&
      PrefixoMunicipio(local.cMun) != (exterior ? 99 : CodigoIBGEDaUF(local.UF)))
    v.Erro(msgUF);
}

}  // namespace

void RegrasCabecalho(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const TIde& ide = n.Ide;
  const TEmit& emit = n.Emit;
  const int tpEmisConf = v.conf.tpEmis;

  if (!dfe::ChaveAcessoValida(n.infNFe.ID))
    v.Erro("253-Rejeição: Digito Verificador da chave de acesso composta inválida");
  if (!dfe::CodigoMunicipioValido(ide.cMunFG))
    v.Erro("270-Rejeição: Código Município do Fato Gerador: dígito inválido");
  if (PrefixoMunicipio(ide.cMunFG) != CodigoIBGEDaUF(emit.EnderEmit.UF))
    v.Erro("271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
  const bool emisSVC = ide.tpEmis == dfe::teSVCAN || ide.tpEmis == dfe::teSVCRS;
  if ((ide.tpEmis == dfe::teSCAN || emisSVC) && tpEmisConf == 1)
    v.Erro("570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
  if ((tpEmisConf == 6 || tpEmisConf == 7) && !emisSVC)
    v.Erro("713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC "
           "acessada");
  if (ide.tpAmb != v.conf.Ambiente)
    v.Erro("252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do "
           "ambiente da NF-e difere do ambiente do Web Service)");
  if ((ide.procEmi == dfe::peAvulsaFisco || ide.procEmi == dfe::peAvulsaContribuinte) &&
      ide.tpEmis != dfe::teNormal)
    v.Erro("370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
  if (ide.tpEmis == dfe::teNormal && (!ide.xJust.empty() || ide.dhCont != 0))
    v.Erro("556-Justificativa de entrada em contingência não deve ser informada para tipo de "
           "emissão normal");
  if ((ide.tpEmis == dfe::teContingencia || ide.tpEmis == dfe::teFSDA ||
       ide.tpEmis == dfe::teOffLine) &&
      ide.xJust.empty())
    v.Erro("557-A Justificativa de entrada em contingência deve ser informada");
  if (EmMs(ide.dhCont) > EmMs(v.agora))
    v.Erro("558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
  if (ide.dhCont > 0 && MaisDe30Dias(v.agora, ide.dhCont))
    v.Erro("569-Rejeição: Data de entrada em contingência muito atrasada");

  if (!dfe::CNPJouCPFValido(emit.CNPJCPF)) v.Erro("207-Rejeição: CNPJ do emitente inválido");
  if (!dfe::CodigoMunicipioValido(emit.EnderEmit.cMun))
    v.Erro("272-Rejeição: Código Município do Emitente: dígito inválido");
  if (PrefixoMunicipio(emit.EnderEmit.cMun) != CodigoIBGEDaUF(emit.EnderEmit.UF))
    v.Erro("273-Rejeição: Código Município do Emitente: difere da UF do emitente");
  if (emit.IE.empty()) v.Erro("229-Rejeição: IE do emitente não informada");
  if (!dfe::IEValida(emit.IE, emit.EnderEmit.UF))
    v.Erro("209-Rejeição: IE do emitente inválida ");
  if (Normalizado(n.Dest.CNPJCPF).size() > 13 && !dfe::CNPJValido(n.Dest.CNPJCPF))
    v.Erro("208-Rejeição: CNPJ do destinatário inválido");

  if (IgualEX(n.Retirada->UF) && n.Retirada->cMun != 9999999)
    v.Erro("513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF "
           "retirada = \"EX\"");
  RegrasMunicipioLocal(v, n.Retirada,
                       "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
                       "277-Rejeição: Código Município do Local de Retirada: difere da UF do "
                       "Local de Retirada");
  // Unlike 513, 515 compares the abbreviation exactly: "ex" is not abroad here.
  if (n.Entrega->UF == "EX" && n.Entrega->cMun != 9999999)
    v.Erro("515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF "
           "entrega = \"EX\"");
  RegrasMunicipioLocal(v, n.Entrega,
                       "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
                       "279-Rejeição: Código Município do Local de Entrega: difere da UF do "
                       "Local de Entrega");
}

void RegrasAutXML(TVerificacao& v) {
  for (const TautXMLCollectionItem& aut : v.nfe.autXML) {
    const std::size_t tamanho = Normalizado(aut.CNPJCPF).size();
    if (tamanho <= 11 && !dfe::CPFValido(aut.CNPJCPF))
      v.Erro("325-Rejeição: CPF autorizado para download inválido");
    if (tamanho > 11 && !dfe::CNPJValido(aut.CNPJCPF))
      v.Erro("323-Rejeição: CNPJ autorizado para download inválido");
  }
}

void Regra772(TVerificacao& v) {
  const TNFe& n = v.nfe;
  const std::string& ufEmit = n.Emit.EnderEmit.UF;
  if (!v.somas.combustivelOutraUF && n.Ide.idDest == doInterestadual &&
      MesmoTexto(n.Dest.EnderDest.UF, ufEmit) && !MesmoTexto(n.Dest.CNPJCPF, n.Emit.CNPJCPF) &&
      MesmoTexto(n.Entrega->UF, ufEmit))
    v.Erro("772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
}

}  // namespace regras

// ---- The checker ----------------------------------------------------------------------------

TNFeValidarRegras::TNFeValidarRegras(const TNFe& nfe, const TNFeValidarRegrasConf& conf)
    : nfe_(nfe), conf_(conf) {}

bool TNFeValidarRegras::Validar(rtl::TDateTime agora) {
  using namespace regras;
  erros_.clear();
  TVerificacao v(nfe_, conf_, agora);

  RegrasComuns(v);
  if (nfe_.Ide.modelo == 55) RegrasModelo55(v);
  if (nfe_.Ide.modelo == 65) RegrasNFCe(v);
  RegrasCabecalho(v);
  RegrasTransportador(v);
  RegrasAutXML(v);
  RegrasItens(v);
  Regra772(v);
  RegrasTotais(v);
  RegrasPagamento(v);

  if (!v.erros.empty())
    erros_ = "Erro(s) nas Regras de negócios da NF-e: " + std::to_string(nfe_.Ide.nNF) + "\r\n" +
             v.erros;
  return erros_.empty();
}

bool ValidarRegrasNFe(const TNFe& nfe, const TNFeValidarRegrasConf& conf,
                      rtl::TDateTime agora, std::string& erros) {
  erros.clear();
  TNFeValidarRegras regras(nfe, conf);
  const bool ok = regras.Validar(agora);
  erros = regras.Erros();
  return ok;
}

}  // namespace nfe
