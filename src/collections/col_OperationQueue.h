#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <QThreadPool>

class col_Operation;

// Runs operations on threads of its own pool, as many at once as the machine has cores unless a
// limit is set. Safe to use from any thread.
class col_OperationQueue
{
public:
    col_OperationQueue();
    // Cancels what has not started and waits for what runs.
    ~col_OperationQueue();
    col_OperationQueue(const col_OperationQueue&) = delete;
    col_OperationQueue& operator=(const col_OperationQueue&) = delete;

    void addOperation(const std::shared_ptr<col_Operation>& operation);
    // Operations added and not finished yet.
    [[nodiscard]] std::size_t operationCount();
    // Cancels every operation that has not finished; those not started are skipped.
    void cancelAllOperations();
    void waitUntilAllOperationsAreFinished();
    void setMaxConcurrentOperationCount(int count);

private:
    void forgetFinished();

    std::mutex mLock;
    std::vector<std::weak_ptr<col_Operation>> mOperations;
    QThreadPool mPool;
};
