// The reason texts, occurrence rows and movement codes of Bradesco's CNAB 400 collection
// layout, which the layouts of HSBC, Uniprime, Banco do Nordeste, Bic and Bradesco for SICOOB
// take over: one constant table, each bank adding or changing rows of its own before it, or
// keeping only some of its groups. Constant data and pure functions.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "boleto/banco_class.h"
#include "boleto/boleto_tipos.h"

namespace boleto {

// One reason of an occurrence's group.
struct TMotivoBradesco {
  TRUViTipoOcorrencia Tipo;
  int Codigo;
  std::string_view Texto;
};

// The codes of one group of the shared table that a bank keeps.
struct TGrupoMotivosBradesco {
  TRUViTipoOcorrencia Tipo;
  std::span<const int> Codigos;
};

// How one bank's reasons differ from the shared table: its own rows, searched first; and, when
// `Somente` is not empty, the only groups and codes of the shared table it has.
struct TMotivosBancoBradesco {
  std::span<const TMotivoBradesco> Proprios = {};
  std::span<const TGrupoMotivosBradesco> Somente = {};
};

// The text of reason `motivo` of occurrence `tipo`; a pair without a row gives the code in two
// digits and " - Outros Motivos" ("05 - Outros Motivos").
std::string MotivoBradesco(TRUViTipoOcorrencia tipo, int motivo, const TMotivosBancoBradesco& banco = {});

// The reasons of a CNAB 400 return detail into its title, the occurrence code being `ocorrencia`:
// for 19 the character at column 295 ("A - Aceito", else "D - Desprezado"); otherwise the five
// codes of columns 319-328, blanks read as "00". The first is listed with its text for the
// occurrences 02, 06, 09, 10, 15 and 17, for the others as "00" "Sem Motivo" when it is zero; the
// other four only when not zero. A code that is not a number is kept as it stands and described
// empty: one bad field does not lose the file's other titles.
void LerMotivosBradesco400(TRUViBancoClass& banco, std::string_view linha, int ocorrencia, TRUViTitulo& titulo);

// Positions 157-160 of a Bradesco-shaped CNAB 400 detail: "06" and the days from the due date to
// a later protest date (more than 99 refuses the title), "9999" for movement "31", otherwise
// Instrucao1 and Instrucao2 in two digits each.
std::string InstrucoesBradesco400(TRUViTitulo& titulo, const std::string& movimento);

// The remainder mod 11 of the digits of `digitos` weighed from the right with 2, 3 ... `pesoFinal`
// and 2 again.
int RestoPesos(const std::string& digitos, int pesoFinal);
// Bradesco's own-number digit over `digitos` (weights 2 to 7): "P" for a remainder of 1, "0" for
// 0, else 11 − remainder.
std::string DigitoBradesco(const std::string& digitos);

// Return occurrences that Bic and Bradesco for SICOOB share with Bradesco (99 reads as a
// refused entry too).
inline constexpr auto kOcorrenciasBradesco400 = std::to_array<TOcorrenciaBanco>({
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    SoLeitura(99, toRetornoRegistroRecusado),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação normal"),
    Ocorrencia(9, toRetornoBaixadoViaArquivo, "09-Baixado Automaticamente via Arquivo"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixado conforme instruções da Agência"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Em Ser - Arquivo de Títulos pendentes"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Abatimento Concedido"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Liquidação em Cartório"),
    Ocorrencia(16, toRetornoTituloPagoEmCheque, "16-Titulo Pago em Cheque - Vinculado"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro, "17-Liquidação após baixa ou Título não registrado"),
    Ocorrencia(18, toRetornoAcertoDepositaria, "18-Acerto de Depositária"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação Recebimento Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação Recebimento Instrução Sustação de Protesto"),
    Ocorrencia(21, toRetornoAcertoControleParticipante, "21-Acerto do Controle do Participante"),
    Ocorrencia(22, toRetornoTituloPagamentoCancelado, "22-Titulo com Pagamento Cancelado"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Entrada do Título em Cartório"),
    Ocorrencia(24, toRetornoEntradaRejeitaCEPIrregular, "24-Entrada rejeitada por CEP Irregular"),
    Ocorrencia(27, toRetornoBaixaRejeitada, "27-Baixa Rejeitada"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de tarifas/custas"),
    Ocorrencia(30, toRetornoAlteracaoOutrosDadosRejeitada, "30-Alteração de Outros Dados Rejeitados"),
    Ocorrencia(32, toRetornoComandoRecusado, "32-Instrução Rejeitada"),
    Ocorrencia(33, toRetornoRecebimentoInstrucaoAlterarDados, "33-Confirmação Pedido Alteração Outros Dados"),
    Ocorrencia(34, toRetornoRetiradoDeCartorio, "34-Retirado de Cartório e Manutenção Carteira"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico, "35-Desagendamento do débito automático"),
});
// The movement codes of the remittance detail (positions 109-110) that HSBC, Banco do Nordeste,
// Bic and Bradesco for SICOOB write and read back; what no row lists reads as a registration.
extern const std::span<const TOcorrenciaBanco> kMovimentosBradesco400;
extern const TTabelaOcorrencias kTabelaMovimentosBradesco400;

}  // namespace boleto
