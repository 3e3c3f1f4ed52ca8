#include "boleto/bancos/banco_cora.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosCora{
    .Nome = "CORA",
    .Numero = 403,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoCarteira = 2,
};

[[noreturn]] void SemCnabCora(const char* operacao) {
  throw ERUViBoletoCoraException(std::string("ESSE METODO TRUViBancoCora ") + operacao +
                                 " NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
}

}  // namespace

TRUViBancoCora::TRUViBancoCora(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosCora) {}

std::string TRUViBancoCora::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "00000" + MontarCampoNossoNumero(titulo) + titulo.Carteira();
}

std::string TRUViBancoCora::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return rtl::Copy(rtl::UpperCase(rtl::OnlyAlphaNum(Cedente().CNPJCPF())), 1, 8) + titulo.NossoNumero();
}

std::string TRUViBancoCora::MontarCampoCodigoCedente(TRUViTitulo&) { return Cedente().Agencia(); }

std::string TRUViBancoCora::GerarRegistroHeader240(int) { SemCnabCora("Remessa 240"); }
void TRUViBancoCora::GerarRegistroHeader400(int, rtl::TStringList&) { SemCnabCora("Remessa 400"); }
void TRUViBancoCora::LerRetorno240(const TLinhasRetorno&) { SemCnabCora("Retorno 240"); }
void TRUViBancoCora::LerRetorno400(const TLinhasRetorno&) { SemCnabCora("Retorno 400"); }

}  // namespace boleto
